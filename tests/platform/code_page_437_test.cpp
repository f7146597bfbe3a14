/*
 * Pins down the mapping between the 256 byte values of code page 437 and Unicode in both
 * directions, first for single bytes and then for whole strings. byte_of_typed_character is
 * checked as the inverse of glyph_of_byte from 32 up. The two string functions differ in what they
 * take in: glyphs_in_utf8 reads its input as code page 437 bytes, while printable_in_utf8 reads
 * UTF-8 and turns to glyphs just for control characters and malformed bytes.
 */
#include "platform/code_page_437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The range from 0x7F stops short of 0xA0, so the no-break space that byte 0xFF shows as does not
// count as a control code.
bool is_control_code(char32_t code_point)
{
    return code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0);
}

TEST(CodePage437, EveryByteShowsAGlyphAndNoControlCode)
{
    std::set<char32_t> glyphs_seen;
    // Only the blank repeats: 0 shows as one too.
    for (int byte = 0; byte < 256; ++byte) {
        char32_t glyph = glyph_of_byte(static_cast<std::uint8_t>(byte));
        EXPECT_FALSE(is_control_code(glyph)) << "byte " << byte;
        // insert reports false for a glyph already in the set, so byte 32 is excused for repeating
        // the blank of byte 0.
        bool first_time = glyphs_seen.insert(glyph).second;
        EXPECT_TRUE(first_time || byte == ' ') << "byte " << byte << " repeats a glyph";
    }
}

TEST(CodePage437, KnownGlyphs)
{
    struct Case {
        std::uint8_t byte;
        char32_t glyph;
    };
    const Case cases[] = {
        {0x00, U' '},      {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x0A, U'\u25D9'},
        {0x0D, U'\u266A'}, {0x1B, U'\u2190'}, {0x20, U' '},      {0x41, U'A'},
        {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9B, U'\u00A2'}, {0xB0, U'\u2591'},
        {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'},
        {0xF9, U'\u2219'}, {0xFA, U'\u00B7'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(glyph_of_byte(c.byte), c.glyph) << "byte " << int(c.byte);
}

TEST(CodePage437, TypedCharactersFindTheirBytesFromTheBlankUp)
{
    // Starts at 32 because byte 0 shows as a blank too, and a typed blank has to come back as 32,
    // not 0.
    for (int byte = 32; byte < 256; ++byte)
        EXPECT_EQ(byte_of_typed_character(glyph_of_byte(static_cast<std::uint8_t>(byte))), byte);
    EXPECT_EQ(byte_of_typed_character(U'\u263A'), std::nullopt) << "a picture of a control code";
    EXPECT_EQ(byte_of_typed_character(U'\u20AC'), std::nullopt) << "the euro sign";
    EXPECT_EQ(byte_of_typed_character(U'\x1B'), std::nullopt);
}

TEST(CodePage437, TextInUtf8ShowsControlBytesAsTheirPictures)
{
    EXPECT_EQ(glyphs_in_utf8("A\x1b[2J\xc9\xcd\xbb"), "A\u2190[2J\u2554\u2550\u2557");
    // The length is given because a view made from the pointer alone would end at the leading NUL
    // and be empty.
    EXPECT_EQ(glyphs_in_utf8(std::string_view("\0\x7f\xe9", 3)), " \u2302\u0398");
    EXPECT_EQ(glyphs_in_utf8("\x01plain text\x02"), "\u263Aplain text\u263B");
    EXPECT_EQ(glyphs_in_utf8(""), "");
}

// Names of the system keep their UTF-8; a control character, and a byte of no UTF-8
// character, shows as the glyph of each of its bytes.
TEST(CodePage437, PrintableTextKeepsUtf8AndShowsControlBytesAsTheirPictures)
{
    struct Case {
        const char* what;
        std::string_view text;
        std::string printable;
    };
    // C2 9B is well-formed UTF-8 for the control U+009B, so both its bytes are shown, 0xC2 as
    // U+252C and 0x9B as U+00A2. Those literals are split because a hex escape would take in the
    // digit 2 after it.
    const Case cases[] = {
        {"plain", "DIR1", "DIR1"},
        {"UTF-8", "Spiele-\u00DCbersicht \u20AC \U0001F600",
         "Spiele-\u00DCbersicht \u20AC \U0001F600"},
        {"escape sequences", "\x1B]0;PWNED\x07\x1B[2J.LST", "\u2190]0;PWNED\u2022\u2190[2J.LST"},
        {"line ends, tab and DEL", "a\r\nb\tc\x7F", "a\u266A\u25D9b\u25CBc\u2302"},
        {"NUL", std::string_view("a\0b", 3), "a b"},
        {"C1 control in UTF-8",
         "\xC2\x9B"
         "2J",
         "\u252C\u00A22J"},
        {"lone 8-bit CSI",
         "\x9B"
         "2J",
         "\u00A22J"},
        {"cut character", "ab\xC3", "ab\u251C"},
        {"overlong slash", "\xC0\xAF", "\u2514\u00BB"},
        {"surrogate", "\xED\xA0\x80", "\u03C6\u00E1\u00C7"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\u2320\u00C9\u00C7\u00C7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printable_in_utf8(c.text), c.printable) << c.what;
}

} // namespace
