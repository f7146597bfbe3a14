#pragma once
// The table cursor: the bound table's records visited in name order.

#include "dupefinder/name_index.h"
#include "dupefinder/table_reader.h"

#include <cstdint>
#include <optional>
#include <string_view>

// The values of a record that a suspect line reports besides its name.
struct MemberValues {
    std::string_view ext;
    std::int16_t dno = 0;
    std::string_view directory;
    std::int32_t size = 0;
    std::optional<CalendarDate> filedate;
    std::string_view description;
};

// The values that a suspect line reports for a record, which must be below the record count.
MemberValues record_member_values(const BoundTable& table, std::uint32_t record_number);

// Asks for a record to be brought into the processor's cache, so that reading it a little
// later does not wait for memory: records are read out of name order.
void fetch_record(const BoundTable& table, std::uint32_t record_number);

// Owned by the dupe finder's driver; the table and the index outlive it.
struct TableCursor {
    const BoundTable* table = nullptr;
    const NameIndex* index = nullptr;
    std::size_t position = 0; // in name order; the record count once past the last record
};

TableCursor cursor_over(const BoundTable& table, const NameIndex& index);

void go_to_first(TableCursor& cursor);
// To the record so many places from the first in name order; the record count or more puts
// the cursor past the last record.
void go_to_position(TableCursor& cursor, std::size_t position);
void move_forward(TableCursor& cursor);
// True when the table has no records or the cursor has moved past the last one.
bool at_end(const TableCursor& cursor);

// The current record's 8 stored FILENAME characters; the empty string past the last record.
std::string_view current_name(const TableCursor& cursor);
// The stored name of the record so many places after the current one in name order; nothing
// past the last record.
std::optional<std::string_view> name_ahead(const TableCursor& cursor, std::size_t places);
// The current record's other values; all empty past the last record.
MemberValues current_member_values(const TableCursor& cursor);
// The current record's number in the table; the cursor must not be past the last record.
std::uint32_t current_record_number(const TableCursor& cursor);
