/*
 * Cuts a line into words at blanks and tabs, and reads a word as a size or a date. A caller walks
 * a line by passing the end of one word to word_at as the place to look for the next, then tries
 * the text with size_of_word or date_of_word. Both give none for a word of another form, so a
 * column that is absent can simply be skipped. Nothing is kept between calls, and the word texts
 * are views into the caller's line, which must outlive them.
 */
#include "frontend/listings/listing_words.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr int months_in_year = 12;
constexpr int days_in_longest_month = 31;

bool is_digit(char character)
{
    return character >= '0' && character <= '9';
}

bool all_digits(std::string_view text)
{
    for (char character : text)
        if (!is_digit(character))
            return false;
    return !text.empty();
}

// The whole text must be used up: an empty text, a sign, a stray character or a value past 64 bits
// gives none.
std::optional<std::uint64_t> value_of_digits(std::string_view digits)
{
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// Digits with a comma before each group of three after the first group of one to three.
std::optional<std::uint64_t> value_with_commas(std::string_view word)
{
    std::string digits;
    std::size_t group_start = 0;
    for (std::size_t comma = word.find(','); comma != std::string_view::npos;
         comma = word.find(',', group_start)) {
        std::string_view group = word.substr(group_start, comma - group_start);
        bool first = group_start == 0;
        // Only the first group may be shorter than three digits: 1,234,567 passes, while 1234,567
        // and 1,23,456 give none.
        if (!all_digits(group) || (first ? group.size() > 3 : group.size() != 3))
            return std::nullopt;
        digits.append(group);
        group_start = comma + 1;
    }
    std::string_view last = word.substr(group_start);
    // Without a comma group_start is still 0, so a plain 1234567 passes whatever its length.
    if (group_start > 0 && last.size() != 3)
        return std::nullopt;
    digits.append(last);
    return all_digits(digits) ? value_of_digits(digits) : std::nullopt;
}

std::uint64_t bytes_per_multiplier(char multiplier)
{
    switch (multiplier) {
    case 'K':
    case 'k':
        return std::uint64_t{1} << 10;
    case 'M':
    case 'm':
        return std::uint64_t{1} << 20;
    case 'G':
    case 'g':
        return std::uint64_t{1} << 30;
    default:
        // 0 marks a character that is no multiplier; size_of_word tests for it before value_times
        // divides by the multiplier.
        return 0;
    }
}

// Digits, a point and digits allowed, times the multiplier's bytes to the nearest byte.
std::optional<std::uint64_t> value_times(std::string_view number, std::uint64_t multiplier)
{
    std::size_t point = number.find('.');
    std::string_view whole = number.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    std::optional<std::uint64_t> whole_value = value_of_digits(whole);
    // The division tests the whole part for overflow before it is multiplied. A point needs digits
    // on both sides, so 5.K gives none.
    if (!all_digits(whole) || (point != std::string_view::npos && !all_digits(fraction)) ||
        !whole_value || *whole_value > std::numeric_limits<std::uint64_t>::max() / multiplier)
        return std::nullopt;
    long double fraction_value = 0;
    long double place = 1;
    // The place is divided before it is used, so the first digit counts tenths: 1.5K gives 1024
    // plus 0.5 times 1024, which is 1536.
    for (char digit : fraction)
        fraction_value += (digit - '0') * (place /= 10);
    return *whole_value * multiplier +
           static_cast<std::uint64_t>(std::llround(fraction_value * multiplier));
}

// The three numbers of a date word as written, with its two separators, both '-' or both '/'.
std::optional<std::array<std::string_view, 3>> separated_date_parts(std::string_view word)
{
    for (char separator : {'-', '/'}) {
        std::size_t first = word.find(separator);
        std::size_t second =
            first == std::string_view::npos ? first : word.find(separator, first + 1);
        // A separator must stand exactly twice, otherwise the other one is tried; 03/15-97 fits
        // neither and gives none.
        if (second == std::string_view::npos ||
            word.find(separator, second + 1) != std::string_view::npos)
            continue;
        std::array<std::string_view, 3> parts{word.substr(0, first),
                                              word.substr(first + 1, second - first - 1),
                                              word.substr(second + 1)};
        for (std::string_view part : parts)
            if (!all_digits(part) || part.size() > 2)
                return std::nullopt;
        return parts;
    }
    return std::nullopt;
}

int number_of(std::string_view digits)
{
    return static_cast<int>(value_of_digits(digits).value_or(0));
}

// MM-DD-YY of a month, a day and a year of two digits; none for a month or day out of range.
std::optional<std::string> month_day_year(std::string_view month, std::string_view day,
                                          std::string_view year)
{
    int month_number = number_of(month);
    int day_number = number_of(day);
    // The day is held against 31 whatever the month, so 02-31 passes; a year of one digit gives
    // none.
    if (year.size() != 2 || month_number < 1 || month_number > months_in_year || day_number < 1 ||
        day_number > days_in_longest_month)
        return std::nullopt;
    auto two_digits = [](std::string_view number) {
        return number.size() == 1 ? "0" + std::string(number) : std::string(number);
    };
    return two_digits(month) + "-" + two_digits(day) + "-" + std::string(year);
}

} // namespace

bool is_word_gap(char character)
{
    return character == ' ' || character == '\t';
}

LineWord word_at(std::string_view line, std::size_t from)
{
    // A place past the end is drawn back to it, so start never exceeds the line's length and the
    // substr calls here and in text_from cannot throw.
    std::size_t start = std::min(from, line.size());
    while (start < line.size() && is_word_gap(line[start]))
        ++start;
    std::size_t end = start;
    while (end < line.size() && !is_word_gap(line[end]))
        ++end;
    return {line.substr(start, end - start), start};
}

std::string_view text_from(std::string_view line, std::size_t from)
{
    LineWord first = word_at(line, from);
    return line.substr(first.start);
}

std::optional<std::uint64_t> size_of_word(std::string_view word, SizeMultipliers multipliers)
{
    // The leading digit keeps a bare K or .5K from reaching value_times.
    if (word.empty() || !is_digit(word.front()))
        return std::nullopt;
    // With multipliers refused, 12K falls through to value_with_commas, which gives none because
    // of the letter.
    if (std::uint64_t multiplier = bytes_per_multiplier(word.back());
        multiplier > 0 && multipliers == SizeMultipliers::allowed)
        return value_times(word.substr(0, word.size() - 1), multiplier);
    return value_with_commas(word);
}

std::optional<std::string> date_of_word(std::string_view word)
{
    // Six digits are read as year, month and day only: 970315 gives 03-15-97, while 031597 gives
    // none because its month would be 15.
    if (word.size() == 6 && all_digits(word))
        return month_day_year(word.substr(2, 2), word.substr(4, 2), word.substr(0, 2));
    std::optional<std::array<std::string_view, 3>> parts = separated_date_parts(word);
    if (!parts)
        return std::nullopt;
    auto [first, second, third] = *parts;
    int first_number = number_of(first);
    // 97-03-15 gives 03-15-97. A leading year from 01 to 31 cannot be told from a month or a day,
    // so 05-03-15 is read as month 05, day 03.
    if (first_number == 0 || first_number > days_in_longest_month)
        return month_day_year(second, third, first);
    // 25-12-96 gives 12-25-96; a first number up to 12 is taken as the month.
    if (first_number > months_in_year)
        return month_day_year(second, first, third);
    return month_day_year(first, second, third);
}
