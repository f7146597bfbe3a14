/*
 * Turns one record of the bound table into the values that the exports show. Number, size and date
 * fields are parsed, and the texts only lose their trailing blanks.
 */
#include "dupefinder/dupe_member.h"

#include "common/table_layout.h"

#include <charconv>

DupeMember read_dupe_member(const BoundTable& table, std::uint32_t record_number)
{
    auto field = [&](DirectoryField which) { return field_text(table, record_number, which); };
    DupeMember member;
    member.name = without_trailing_blanks(field(DirectoryField::filename));
    member.ext = without_trailing_blanks(field(DirectoryField::ext));
    member.area_number = static_cast<std::int16_t>(read_number(field(DirectoryField::dno)));
    member.area_name = without_trailing_blanks(field(DirectoryField::directory));
    member.size_bytes = read_size_bytes(field(DirectoryField::size));
    member.date = read_date(field(DirectoryField::filedate));
    member.description = without_trailing_blanks(field(DirectoryField::descriptn));
    return member;
}

std::optional<std::uint32_t> read_size_bytes(std::string_view size_field)
{
    std::size_t first_digit = size_field.find_first_not_of(' ');
    // A blank field ends here, before substr is given npos and throws.
    if (first_digit == std::string_view::npos)
        return std::nullopt;
    std::string_view digits = without_trailing_blanks(size_field.substr(first_digit));
    const char* digits_end = digits.data() + digits.size();
    std::uint32_t size = 0;
    // from_chars skips no blanks and takes no sign for an unsigned type, so "+5" and "-5" fail.
    // "12 KB" stops before the end, and 4294967296 is out of range; both give no size.
    auto [number_end, error] = std::from_chars(digits.data(), digits_end, size);
    if (error != std::errc{} || number_end != digits_end)
        return std::nullopt;
    return size;
}
