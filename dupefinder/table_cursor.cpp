#include "dupefinder/table_cursor.h"

#include <algorithm>
#include <cstring>

namespace {
// How far ahead in name order records that may form a group are fetched into the cache.
constexpr std::size_t fetch_ahead_records = 16;
// Neighbours sharing this many leading bytes may match in either mode.
constexpr std::size_t shared_bytes_of_neighbours = 6;

void fetch_record(const TableCursor& cursor, std::size_t position)
{
    const BoundTable& table = *cursor.table;
    __builtin_prefetch(table.bytes.get() + table.header_bytes +
                       std::uint64_t{cursor.index->entries[position].record_number} *
                           table.record_bytes);
}

// Group members are read out of name order; fetching them early hides the memory's delay.
void fetch_likely_group_members(const TableCursor& cursor)
{
    std::size_t ahead = cursor.position + fetch_ahead_records;
    const IndexEntries& entries = cursor.index->entries;
    if (ahead >= entries.size() ||
        std::memcmp(entries[ahead].name.data(), entries[ahead - 1].name.data(),
                    shared_bytes_of_neighbours) != 0)
        return;
    fetch_record(cursor, ahead - 1);
    fetch_record(cursor, ahead);
}
} // namespace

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
    fetch_likely_group_members(cursor);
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
    return cursor.index->entries[cursor.position].record_number;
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
