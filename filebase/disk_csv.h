#pragma once
// The findings of the check against the disk as CSV: a header row, then one row a finding,
// class by class, each row ended by CR LF.

#include "filebase/area_map.h"
#include "filebase/disk_findings.h"

#include <functional>
#include <string>
#include <string_view>

constexpr std::string_view disk_csv_header =
    "class,area_key,area_name,name,listed_size,disk_size,path,detail\r\n";

// Adds a UTF-8 field to the row, after a comma unless it is the first; quoted, its quotes
// doubled, when it holds a comma, a quote, CR or LF.
void add_csv_field(std::string& row, std::string_view field);

// Hands each row to write_row, the header row first.
void write_disk_csv_rows(const DiskCheck& check, const AreaMap& map,
                         const std::function<void(std::string_view row)>& write_row);

// Writes the rows into the file of the path, which appears there only when whole; false when
// it cannot be written, and then error_number holds the errno.
bool write_disk_csv_file(const std::string& path, const DiskCheck& check, const AreaMap& map,
                         int& error_number);
