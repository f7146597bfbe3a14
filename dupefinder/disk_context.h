#pragma once
// The check of the table's records against the directories of the area map, made once for
// every export that shows it.

#include "dupefinder/table_reader.h"
#include "filebase/area_map.h"
#include "filebase/disk_findings.h"
#include "filebase/listed_file.h"

#include <vector>

// Owned by the run that writes the exports; the map and the bound table outlive it.
struct DiskContext {
    const AreaMap& map;
    std::vector<ListedFile> records; // every record of the table, in table order
    DiskCheck check;
};

DiskContext check_table_on_disk(const BoundTable& table, const AreaMap& map, int thread_count);

// The area's key as the map writes it.
std::string area_key_of(const DiskContext& disk, std::uint32_t area);
