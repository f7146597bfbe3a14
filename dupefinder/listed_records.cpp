/*
 * Collects five text fields of each record, so that a record's number is also its position in the
 * result.
 */
#include "dupefinder/listed_records.h"

std::vector<ListedFile> listed_files(const BoundTable& table)
{
    std::vector<ListedFile> records;
    records.reserve(table.record_count);
    // The texts are passed by position, so their order must match that of ListedFile.
    for (std::uint32_t record = 0; record < table.record_count; ++record)
        records.push_back({field_text(table, record, DirectoryField::filename),
                           field_text(table, record, DirectoryField::ext),
                           field_text(table, record, DirectoryField::dno),
                           field_text(table, record, DirectoryField::directory),
                           field_text(table, record, DirectoryField::size)});
    return records;
}
