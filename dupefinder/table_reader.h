#pragma once
// The directory table BBS_DIRS.DBF bound for reading: its fields found by name, its records
// held in memory, and the values as the dupe finder reads them.

#include "common/table_layout.h"
#include "dupefinder/fatal_error.h"
#include "platform/files.h"
#include "platform/mapped_file.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The seven fields of the directory record, in the order of directory_fields.
enum class DirectoryField { filename, ext, dno, directory, size, filedate, descriptn };

// A valid date of the table; an empty date is std::nullopt.
struct CalendarDate {
    int year = 1;  // 1-9999
    int month = 1; // 1-12
    int day = 1;   // 1 to the month's length
};

// Owned by the dupe finder's driver from opening the table to its end.
struct BoundTable {
    MappedFile bytes; // the whole file
    FileStamp stamp;  // of the file as it was mapped
    std::uint64_t size_bytes = 0;
    std::uint32_t record_count = 0;
    std::uint32_t header_bytes = 0;
    std::uint32_t record_bytes = 0;
    // Where each field of the directory record starts inside a record.
    std::array<std::uint32_t, directory_field_count> field_positions{};
};

// Reads the named table into memory and binds the directory record's fields; a table that
// cannot be bound gives its fatal error and no records.
FatalError load_table(std::string_view dos_name, BoundTable& table);

// True while the table is as it was loaded: no read found the file cut short, and the name
// still names the file, unchanged since. A table that changed reads as zero bytes or as the
// other file's bytes, in any mixture.
bool is_table_unchanged(const BoundTable& table, std::string_view dos_name);

// The stored characters of a field of a record, which must be below the record count.
std::string_view field_text(const BoundTable& table, std::uint32_t record_number,
                            DirectoryField field);

// A number as the table stores it: leading blanks, an optional sign, then digits up to the
// first other character; no digits read as 0. The text holds at most 8 characters.
std::int32_t read_number(std::string_view text);

// A date stored as YYYYMMDD; any text that is not a valid date gives the empty date.
std::optional<CalendarDate> read_date(std::string_view text);
