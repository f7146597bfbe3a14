#pragma once
// The fields of a group member that the CSV export's columns and the JSON export's member
// objects share, in their order, and how each format writes their values.

#include "dupefinder/dupe_member.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

enum class MemberField { group, name, ext, area_number, area_name, size, date, description, keep };

struct MemberFieldName {
    MemberField field;
    std::string_view name; // the CSV's column and the JSON's key
};

constexpr std::array<MemberFieldName, 9> member_fields = {{
    {MemberField::group, "group"},
    {MemberField::name, "name"},
    {MemberField::ext, "ext"},
    {MemberField::area_number, "area_number"},
    {MemberField::area_name, "area_name"},
    {MemberField::size, "size"},
    {MemberField::date, "date"},
    {MemberField::description, "description"},
    {MemberField::keep, "keep"},
}};

// How an export writes the values: texts (in the PC character set; a date is given in ASCII)
// through its own function, numbers in decimal, a missing size or date and the keep mark as
// its words for them.
struct MemberValueFormat {
    void (*append_text)(std::string& text, std::string_view pc_text);
    std::string_view missing;
    std::string_view kept;
    std::string_view not_kept;
};

// One member of a group as an export writes it.
struct MemberRow {
    std::size_t group_number; // from 1
    const DupeMember& member;
    bool kept;
};

void append_member_value(std::string& text, MemberField field, const MemberValueFormat& format,
                         const MemberRow& row);
