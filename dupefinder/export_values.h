#pragma once
// The exports' values as text: numbers in decimal and dates as YYYY-MM-DD.

#include "dupefinder/table_reader.h"

#include <array>
#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

// Appends the number's digits, a minus sign first when it is negative.
template <std::integral Number> void append_decimal(std::string& text, Number number)
{
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// The ten characters of a date as YYYY-MM-DD.
struct IsoDate {
    std::array<char, 10> characters{};

    std::string_view text() const
    {
        return {characters.data(), characters.size()};
    }
};

IsoDate iso_date_of(const CalendarDate& date);
