#pragma once
// A group member as the exports show it: its texts without trailing blanks, its size when the
// SIZE field holds a count of bytes, and its date when FILEDATE is a real one.

#include "dupefinder/table_reader.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Read from the bound table, which outlives it; texts in the PC character set as stored.
struct DupeMember {
    std::string_view name;
    std::string_view ext;
    std::int16_t area_number = 0; // DNO as the report reads it
    std::string_view area_name;
    std::optional<std::uint32_t> size_bytes;
    std::optional<CalendarDate> date;
    std::string_view description;
};

DupeMember read_dupe_member(const BoundTable& table, std::uint32_t record_number);

// The size of a SIZE field that holds only digits, with blanks before or after them; a sign
// or any other character gives no size.
std::optional<std::uint32_t> read_size_bytes(std::string_view size_field);
