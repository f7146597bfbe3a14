#include "dupefinder/table_cursor.h"

namespace {
std::uint32_t current_record(const TableCursor& cursor)
{
    return (*cursor.order)[cursor.position];
}
} // namespace

TableCursor cursor_over(const BoundTable& table, const std::vector<std::uint32_t>& order)
{
    return {&table, &order, 0};
}

void go_to_first(TableCursor& cursor)
{
    cursor.position = 0;
}

void move_forward(TableCursor& cursor)
{
    if (!at_end(cursor))
        ++cursor.position;
}

void move_back(TableCursor& cursor)
{
    if (cursor.position > 0)
        --cursor.position;
}

bool at_end(const TableCursor& cursor)
{
    return cursor.position >= cursor.order->size();
}

std::string_view current_name(const TableCursor& cursor)
{
    if (at_end(cursor))
        return {};
    return field_text(*cursor.table, current_record(cursor), DirectoryField::filename);
}

MemberValues current_member_values(const TableCursor& cursor)
{
    if (at_end(cursor))
        return {};
    const BoundTable& table = *cursor.table;
    std::uint32_t record = current_record(cursor);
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
