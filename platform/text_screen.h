#pragma once
// The colour text screen as the PC holds it: character, then attribute
// (background * 16 + foreground), 80 cells a row, 25 rows.
//
// How the platform layer is built: one small header per PC service (this screen and its
// printing, the console, keys, clock, speaker, files, the directory lock, the child program,
// the shared screen), each with its Linux source in a *_linux.cpp; tests link the scripted
// twins under scripted/ in place of the console, keys, clock and speaker. Nothing here
// includes any other folder of the project.

#include <array>
#include <cstdint>
#include <type_traits>

constexpr int screen_rows = 25;
constexpr int screen_columns = 80;
constexpr int screen_bytes = 2 * screen_rows * screen_columns;

// Scan lines of the two cursor shapes that the field editor switches between.
constexpr std::uint8_t insert_cursor_top_line = 11, insert_cursor_bottom_line = 12;
constexpr std::uint8_t overwrite_cursor_top_line = 0, overwrite_cursor_bottom_line = 13;

// Fixed widths throughout: the record is shared by two programs through a memory mapping.
struct TextScreen {
    std::array<std::uint8_t, screen_bytes> cells{};
    std::int32_t cursor_row = 1;    // 1-25
    std::int32_t cursor_column = 1; // 1-80; one past a window's right column while a wrap is due
    std::uint8_t cursor_visible = 1;
    std::uint8_t cursor_top_line = insert_cursor_top_line;
    std::uint8_t cursor_bottom_line = insert_cursor_bottom_line;
};
static_assert(std::is_trivially_copyable_v<TextScreen>);
static_assert(std::is_standard_layout_v<TextScreen>);

// Byte offset of the cell at (row, column), both counted from 1.
constexpr int cell_offset(int row, int column)
{
    return 160 * (row - 1) + 2 * (column - 1);
}

// The 16 colours of the PC's text screen by their numbers; backgrounds take the first 8.
using Colour = int;
namespace colour {
constexpr Colour black = 0, blue = 1, green = 2, cyan = 3, red = 4, magenta = 5, brown = 6;
constexpr Colour light_grey = 7, dark_grey = 8, light_blue = 9, light_green = 10;
constexpr Colour light_cyan = 11, light_red = 12, light_magenta = 13, yellow = 14, white = 15;
} // namespace colour

constexpr std::uint8_t attribute_of(Colour foreground, Colour background)
{
    return static_cast<std::uint8_t>(background * 16 + foreground);
}

// What DOS gives a cleared screen: light grey on black.
constexpr std::uint8_t plain_text_attribute = attribute_of(colour::light_grey, colour::black);

inline std::uint8_t character_at(const TextScreen& screen, int row, int column)
{
    return screen.cells[cell_offset(row, column)];
}

inline std::uint8_t attribute_at(const TextScreen& screen, int row, int column)
{
    return screen.cells[cell_offset(row, column) + 1];
}

inline void put_cell(TextScreen& screen, int row, int column, std::uint8_t character,
                     std::uint8_t attribute)
{
    screen.cells[cell_offset(row, column)] = character;
    screen.cells[cell_offset(row, column) + 1] = attribute;
}

// Every cell a blank, in light grey on black unless told.
void fill_with_blanks(TextScreen& screen, std::uint8_t attribute = plain_text_attribute);
