#pragma once
// Printing on the text screen as DOS prints: characters at the cursor inside a window, a wrap
// at its right column, and a line break on its bottom row scrolling the window up.

#include "platform/text_screen.h"

#include <cstdint>
#include <string_view>

// A rectangle of the screen, in screen positions counted from 1.
struct TextWindow {
    int left_column = 1;
    int top_row = 1;
    int right_column = screen_columns;
    int bottom_row = screen_rows;
    bool operator==(const TextWindow&) const = default;
};

constexpr TextWindow full_screen_window{1, 1, screen_columns, screen_rows};

// Where printing goes and in which attributes: the printed characters in text_attribute, the
// row that a scroll brings in blank in scroll_attribute.
struct PrintArea {
    TextWindow window;
    std::uint8_t text_attribute = plain_text_attribute;
    std::uint8_t scroll_attribute = plain_text_attribute;
};

// Every cell of the row inside the window becomes a blank in the attribute.
void blank_window_row(TextScreen& screen, const TextWindow& window, int row,
                      std::uint8_t attribute);

// The cursor to the window's left column on the next row; on its bottom row the window's rows
// move up by one instead and the bottom row is blanked.
void line_break_in_window(TextScreen& screen, const PrintArea& area);

// The bytes at the cursor, each after a line break when the cursor stands past the right column.
void print_in_window(TextScreen& screen, const PrintArea& area, std::string_view text);
