#pragma once
// The words of a board's own listing line: where each begins and ends, and the sizes and dates
// that a word can be.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A word of a line: its text and the place of its first character.
struct LineWord {
    std::string_view text;
    std::size_t start = 0;
    std::size_t end() const
    {
        return start + text.size();
    }
};

// True for the characters that part words: blank and tab.
bool is_word_gap(char character);

// The first word from the place on; an empty word at the line's end when none is left.
LineWord word_at(std::string_view line, std::size_t from);

// The text from the place on without the blanks and tabs before it.
std::string_view text_from(std::string_view line, std::size_t from);

// Whether a size may carry a K, M or G after it (kibibytes, mebibytes, gibibytes).
enum class SizeMultipliers { refused, allowed };

// The bytes that a size word gives: digits, commas between groups of three allowed; with the
// multipliers allowed also digits with a point and K, M or G after them, in either case. None
// for another word or a size past 64 bits.
std::optional<std::uint64_t> size_of_word(std::string_view word, SizeMultipliers multipliers);

// The date word as MM-DD-YY: MM-DD-YY, MM/DD/YY, DD-MM-YY where the first number exceeds 12,
// YY-MM-DD where it exceeds 31 or is 00, or YYMMDD, a month and a day of one digit written
// with a separator too. None for another word or a month or day out of range.
std::optional<std::string> date_of_word(std::string_view word);
