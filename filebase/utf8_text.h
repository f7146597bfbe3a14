#pragma once
// Names from the disk and the area map as UTF-8: a Linux name is any bytes but the slash and
// NUL, and the exports carry only valid UTF-8.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The number of characters of valid UTF-8 text; nothing when the text is not UTF-8.
std::optional<std::size_t> utf8_character_count(std::string_view text);

// The code points of valid UTF-8 text; nothing when the text is not UTF-8.
std::optional<std::u32string> utf8_code_points(std::string_view text);

// The text with every byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string displayable_utf8(std::string_view text);

// The first characters of UTF-8 text as PC text, for a field of the table: each character as
// the byte whose glyph it is, and a character that the PC character set lacks, or a byte that
// is no part of valid UTF-8, as "?".
std::string pc_text_of_utf8(std::string_view text, std::size_t characters);
