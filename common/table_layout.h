#pragma once
// The directory table BBS_DIRS.DBF as both programs see it: a dBASE III table with a
// 257-byte header, seven fields and 81-byte records.

#include "common/program_contract.h"

#include <array>
#include <cstdint>
#include <string_view>

constexpr int table_header_bytes = 257;
constexpr int table_record_bytes = 81;
constexpr std::uint8_t table_version = 0x03;
constexpr std::uint8_t table_version_with_memo = 0x83;
constexpr std::uint8_t field_descriptors_end = 0x0D;
constexpr std::uint8_t end_of_table_marker = 0x1A;
constexpr std::uint8_t live_record_flag = ' ';
// Offset of the record count, unsigned 32-bit little-endian.
constexpr int record_count_offset = 4;
constexpr int field_descriptor_bytes = 32;
constexpr int first_field_descriptor_offset = 32;

struct TableField {
    std::string_view name;
    char type;
    int position; // inside the record, the deletion flag being position 0
    int length;
};

constexpr int directory_field_count = 7;
constexpr std::array<TableField, directory_field_count> directory_fields{{
    {"FILENAME", 'C', 1, 8},
    {"EXT", 'C', 9, 3},
    {"DNO", 'N', 12, 3},
    {"DIRECTORY", 'C', 15, 10},
    {"SIZE", 'N', 25, 8},
    {"FILEDATE", 'D', 33, 8},
    {"DESCRIPTN", 'C', 41, 40},
}};
static_assert(directory_fields.back().position + directory_fields.back().length ==
              table_record_bytes);

// A listing's name column: the name and extension in its first 12 characters.
constexpr std::size_t name_column_width = 12;

// A name as the table stores it: cut to the name column, then at its first "." into FILENAME
// (before it) and EXT (the 3 characters after it), each to be cut to its field's width and
// filled on the right with blanks.
struct StoredNameParts {
    std::string_view filename;
    std::string_view ext;
};

StoredNameParts stored_name_parts(std::string_view name);

// A stored field's text without the blanks that fill it.
std::string_view without_leading_blanks(std::string_view text);
std::string_view without_trailing_blanks(std::string_view text);

// Byte offset of record number (counted from 0) in the table file.
constexpr std::uint64_t record_offset(std::uint64_t record_number)
{
    return table_header_bytes + record_number * table_record_bytes;
}

// The header of a table holding record_count records.
std::array<std::uint8_t, table_header_bytes> table_header(std::uint32_t record_count);

// The record count as the header stores it.
std::array<std::uint8_t, 4> little_endian_count(std::uint32_t record_count);
