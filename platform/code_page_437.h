#pragma once
// The PC character set: the glyph that each byte of a text cell shows, as Unicode.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The glyph of a byte as the PC shows it; never a control code (0 shows as a blank,
// 1-31 and 127 as their picture characters).
char32_t glyph_of_byte(std::uint8_t byte);

// The byte from the blank (32) up whose glyph is this character; nothing when the PC
// character set has no such glyph.
std::optional<std::uint8_t> byte_of_typed_character(char32_t character);

// Appends the UTF-8 form of a code point.
void append_utf8(std::string& text, char32_t code_point);

// The UTF-8 form of a byte's glyph, one to three bytes.
std::string_view glyph_in_utf8(std::uint8_t byte);

// PC text in UTF-8, every byte shown as its glyph.
std::string glyphs_in_utf8(std::string_view pc_text);

// Appends PC text in UTF-8, every byte shown as its glyph.
void append_glyphs_in_utf8(std::string& text, std::string_view pc_text);

// Text of the system (a file name, a line that names one) for a terminal or a log: each UTF-8
// character as it is, but the bytes of a control character (C0, DEL, C1) and every byte that
// is no part of a UTF-8 character shown as their glyphs, so that no control code gets through.
std::string printable_in_utf8(std::string_view text);
