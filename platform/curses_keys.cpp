#include "platform/curses_keys.h"

#include "platform/code_page_437.h"

#include <curses.h>

#include <array>

namespace {

// PC codes of the extended keys that no field takes but that a PC keyboard still reports.
constexpr KeyCode shift_tab = -15, page_up = -73, keypad_centre = -76, page_down = -81;
constexpr KeyCode f11 = -133, f12 = -134;

struct KeyMapping {
    int curses_key;
    KeyCode dos_key;
};

// The keypad and editing keys under every name ncurses gives them.
constexpr std::array<KeyMapping, 32> key_table = {{
    {KEY_HOME, key::home},   {KEY_A1, key::home},     {KEY_FIND, key::home},
    {KEY_UP, key::up},       {KEY_PPAGE, page_up},    {KEY_A3, page_up},
    {KEY_LEFT, key::left},   {KEY_B2, keypad_centre}, {KEY_RIGHT, key::right},
    {KEY_END, key::end},     {KEY_C1, key::end},      {KEY_SELECT, key::end},
    {KEY_DOWN, key::down},   {KEY_NPAGE, page_down},  {KEY_C3, page_down},
    {KEY_IC, key::insert},   {KEY_DC, key::del},      {KEY_BACKSPACE, key::backspace},
    {KEY_ENTER, key::enter}, {KEY_BTAB, shift_tab},   {KEY_F(1), key::f1},
    {KEY_F(2), key::f1 - 1}, {KEY_F(3), key::f1 - 2}, {KEY_F(4), key::f1 - 3},
    {KEY_F(5), key::f1 - 4}, {KEY_F(6), key::f1 - 5}, {KEY_F(7), key::f1 - 6},
    {KEY_F(8), key::f1 - 7}, {KEY_F(9), key::f1 - 8}, {KEY_F(10), key::f10},
    {KEY_F(11), f11},        {KEY_F(12), f12},
}};
static_assert(key::f1 - 9 == key::f10);

KeyCode dos_key_from_key_code(std::uint32_t value)
{
    for (const KeyMapping& mapping : key_table)
        if (static_cast<std::uint32_t>(mapping.curses_key) == value)
            return mapping.dos_key;
    return key::unmapped;
}

// Control characters as the PC reports them: terminals send 127 or 8 for Backspace and
// 10 or 13 for Enter; the other control codes (Ctrl+letter, Tab, Esc) stand as they are.
KeyCode dos_key_from_control(std::uint32_t value)
{
    constexpr std::uint32_t delete_character = 127, line_feed = 10;
    if (value == delete_character)
        return key::backspace;
    if (value == line_feed)
        return key::enter;
    if (value == 0)
        return key::unmapped;
    return static_cast<KeyCode>(value);
}

} // namespace

KeyCode dos_key_from_curses(CursesInput kind, std::uint32_t value)
{
    if (kind == CursesInput::key_code)
        return dos_key_from_key_code(value);
    if (value < 32 || value == 127)
        return dos_key_from_control(value);
    std::optional<std::uint8_t> byte = byte_of_typed_character(static_cast<char32_t>(value));
    return byte ? static_cast<KeyCode>(*byte) : key::unmapped;
}
