/*
 * Steps through the table in name order by moving a position along the index's entries. Names come
 * from the index itself; the other values are read from the table's bytes through the entry's
 * record number, so walking the names leaves the records untouched. The cursor merely points at
 * the table and the index, and the moves here keep its position between 0 and the entry count.
 */
#include "dupefinder/table_cursor.h"

#include <algorithm>

TableCursor cursor_over(const BoundTable& table, const NameIndex& index)
{
    return {&table, &index, 0};
}

void go_to_first(TableCursor& cursor)
{
    cursor.position = 0;
}

void go_to_position(TableCursor& cursor, std::size_t position)
{
    cursor.position = std::min(position, cursor.index->entries.size());
}

void move_forward(TableCursor& cursor)
{
    if (at_end(cursor))
        return;
    ++cursor.position;
}

bool at_end(const TableCursor& cursor)
{
    return cursor.position >= cursor.index->entries.size();
}

std::string_view current_name(const TableCursor& cursor)
{
    return name_ahead(cursor, 0).value_or(std::string_view{});
}

std::optional<std::string_view> name_ahead(const TableCursor& cursor, std::size_t places)
{
    std::size_t position = cursor.position + places;
    if (position >= cursor.index->entries.size())
        return std::nullopt;
    const StoredName& name = cursor.index->entries[position].name;
    // The view points into the index's entry and lasts no longer than it.
    return std::string_view{name.data(), name.size()};
}

MemberValues current_member_values(const TableCursor& cursor)
{
    if (at_end(cursor))
        return {};
    return record_member_values(*cursor.table, current_record_number(cursor));
}

std::uint32_t current_record_number(const TableCursor& cursor)
{
    // Unlike current_name this has no check for the end; current_member_values tests at_end before
    // calling it.
    return cursor.index->entries[cursor.position].record_number;
}

void fetch_record(const BoundTable& table, std::uint32_t record_number)
{
    // The 64-bit product keeps the offset of a far record from wrapping at 4 GiB.
    const std::uint8_t* record =
        table.bytes.get() + table.header_bytes + std::uint64_t{record_number} * table.record_bytes;
    __builtin_prefetch(record);
    // The last byte is asked for as well because a record may reach into another cache line.
    __builtin_prefetch(record + table.record_bytes - 1);
}

MemberValues record_member_values(const BoundTable& table, std::uint32_t record)
{
    MemberValues values;
    values.ext = field_text(table, record, DirectoryField::ext);
    values.dno =
        static_cast<std::int16_t>(read_number(field_text(table, record, DirectoryField::dno)));
    values.directory = field_text(table, record, DirectoryField::directory);
    values.size = read_number(field_text(table, record, DirectoryField::size));
    values.filedate = read_date(field_text(table, record, DirectoryField::filedate));
    values.description = field_text(table, record, DirectoryField::descriptn);
    return values;
}
