#include "dupefinder/dupe_member.h"

#include "dupefinder/table_cursor.h"

#include <charconv>
#include <cstdio>

namespace {
std::string_view without_trailing_blanks(std::string_view text)
{
    return text.substr(0, text.find_last_not_of(' ') + 1);
}
} // namespace

DupeMember read_dupe_member(const BoundTable& table, std::uint32_t record_number)
{
    MemberValues values = record_member_values(table, record_number);
    DupeMember member;
    member.name =
        without_trailing_blanks(field_text(table, record_number, DirectoryField::filename));
    member.ext = without_trailing_blanks(values.ext);
    member.area_number = values.dno;
    member.area_name = without_trailing_blanks(values.directory);
    member.size_bytes = read_size_bytes(field_text(table, record_number, DirectoryField::size));
    member.date = values.filedate;
    member.description = without_trailing_blanks(values.description);
    return member;
}

std::optional<std::uint32_t> read_size_bytes(std::string_view size_field)
{
    std::size_t first_digit = size_field.find_first_not_of(' ');
    if (first_digit == std::string_view::npos)
        return std::nullopt;
    std::string_view digits = without_trailing_blanks(size_field.substr(first_digit));
    const char* digits_end = digits.data() + digits.size();
    std::uint32_t size = 0;
    auto [number_end, error] = std::from_chars(digits.data(), digits_end, size);
    if (error != std::errc{} || number_end != digits_end)
        return std::nullopt;
    return size;
}

std::string iso_date_text(const CalendarDate& date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}
