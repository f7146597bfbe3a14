/*
 * Checks how what curses reports becomes the key codes of a DOS program. Each test hands its rows
 * to expect_keys, which asks dos_key_from_curses about a kind and a value together. The kind is
 * needed because the numbers overlap: in ncurses KEY_DOWN is 258, which is also the character
 * U+0102.
 */
#include "platform/curses_keys.h"

#include <curses.h>

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    CursesInput kind;
    std::uint32_t value;
    KeyCode expected;
    // Printed when a row fails, since the numbers alone do not tell which key it was.
    const char* what;
};

void expect_keys(std::initializer_list<KeyCase> cases)
{
    for (const KeyCase& c : cases)
        EXPECT_EQ(dos_key_from_curses(c.kind, c.value), c.expected) << c.what;
}

constexpr CursesInput code = CursesInput::key_code, character = CursesInput::character;

TEST(KeyTable, ExtendedKeysGiveMinusTheirScanCodes)
{
    // The minus keeps these keys apart from characters: PgUp has scan code 73 and gives -73, while
    // 73 itself is the letter I.
    expect_keys({
        {code, KEY_HOME, key::home, "Home"},
        {code, KEY_UP, key::up, "Up"},
        {code, KEY_LEFT, key::left, "Left"},
        {code, KEY_RIGHT, key::right, "Right"},
        {code, KEY_END, key::end, "End"},
        {code, KEY_DOWN, key::down, "Down"},
        {code, KEY_IC, key::insert, "Ins"},
        {code, KEY_DC, key::del, "Del"},
        {code, KEY_F(1), key::f1, "F1"},
        {code, KEY_F(2), -60, "F2"},
        {code, KEY_F(9), -67, "F9"},
        {code, KEY_F(10), key::f10, "F10"},
        {code, KEY_A1, key::home, "keypad Home"},
        {code, KEY_C1, key::end, "keypad End"},
        {code, KEY_PPAGE, -73, "PgUp"},
        {code, KEY_NPAGE, -81, "PgDn"},
    });
}

TEST(KeyTable, BackspaceAndEnterWhateverTheTerminalSends)
{
    // Terminals differ in whether Backspace sends 127 or 8, and Enter arrives as 10 when the
    // terminal driver turns CR into LF.
    expect_keys({
        {character, 127, key::backspace, "DEL"},
        {character, 8, key::backspace, "Ctrl+H"},
        {code, KEY_BACKSPACE, key::backspace, "KEY_BACKSPACE"},
        {character, 13, key::enter, "CR"},
        {character, 10, key::enter, "LF"},
        {code, KEY_ENTER, key::enter, "KEY_ENTER"},
    });
}

TEST(KeyTable, ControlKeysKeepTheirCodes)
{
    expect_keys({
        {character, 9, key::tab, "Tab"},
        {character, 27, key::escape, "Esc"},
        {character, 1, key::ctrl_a, "Ctrl+A"},
        {character, 26, 26, "Ctrl+Z"},
    });
}

TEST(KeyTable, TypedCharactersGiveTheirCodePage437Codes)
{
    // Above 127 the code is the code page 437 byte, so U+00E9 gives 0x82 and not 0xE9.
    expect_keys({
        {character, ' ', 32, "blank"},
        {character, 'a', 'a', "a"},
        {character, '~', '~', "tilde"},
        {character, U'\u00E9', 0x82, "e acute"},
        {character, U'\u2591', 0xB0, "light shade"},
        {character, U'\u00A0', 0xFF, "no-break space"},
    });
}

TEST(KeyTable, KeysWithoutAPcCodeAreUnmapped)
{
    // U+263A is the glyph of byte 1; if it were mapped back to that byte, it would be taken for
    // Ctrl+A.
    expect_keys({
        {character, U'\u20AC', key::unmapped, "euro sign"},
        {character, U'\u263A', key::unmapped, "smiling face"},
        {character, 0, key::unmapped, "Ctrl+Space"},
        {code, KEY_F(20), key::unmapped, "F20"},
        {code, KEY_MOUSE, key::unmapped, "mouse"},
    });
}

} // namespace
