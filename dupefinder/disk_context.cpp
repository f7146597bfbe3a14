/*
 * Lists the table's records and checks them against the mapped directories.
 */
#include "dupefinder/disk_context.h"

#include "dupefinder/listed_records.h"
#include "filebase/disk_check.h"

DiskContext check_table_on_disk(const BoundTable& table, const AreaMap& map, int thread_count)
{
    DiskContext disk{map, listed_files(table), {}};
    // Needs disk.records already filled, since the check reads the list from there.
    disk.check = check_files_on_disk(map, disk.records, {thread_count, {}});
    return disk;
}

std::string area_key_of(const DiskContext& disk, std::uint32_t area)
{
    return area_key_text(disk.map.areas[area].key);
}
