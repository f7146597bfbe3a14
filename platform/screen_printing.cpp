/*
 * Writes text into a window of the screen's cells. print_in_window puts each byte at the cursor
 * and calls line_break_in_window when the cursor is past the right column; on the bottom row that
 * calls scroll_window. The cursor lives in the screen, so one print goes on where the last one
 * ended.
 */
#include "platform/screen_printing.h"

#include <algorithm>

namespace {
constexpr int row_bytes = 2 * screen_columns;

// Moves the window's rows up by one and blanks its bottom row.
void scroll_window(TextScreen& screen, const TextWindow& window, std::uint8_t blank_attribute)
{
    int first = cell_offset(window.top_row, window.left_column);
    int width_bytes = 2 * (window.right_column - window.left_column + 1);
    // Rows are copied from the top down, so each is read before the row below it overwrites it.
    for (int row = window.top_row; row < window.bottom_row; ++row) {
        auto row_start = screen.cells.begin() + first + row_bytes * (row - window.top_row);
        std::copy(row_start + row_bytes, row_start + row_bytes + width_bytes, row_start);
    }
    blank_window_row(screen, window, window.bottom_row, blank_attribute);
}
} // namespace

void blank_window_row(TextScreen& screen, const TextWindow& window, int row, std::uint8_t attribute)
{
    for (int column = window.left_column; column <= window.right_column; ++column)
        put_cell(screen, row, column, ' ', attribute);
}

void line_break_in_window(TextScreen& screen, const PrintArea& area)
{
    screen.cursor_column = area.window.left_column;
    if (screen.cursor_row >= area.window.bottom_row)
        scroll_window(screen, area.window, area.scroll_attribute);
    else
        ++screen.cursor_row;
}

void print_in_window(TextScreen& screen, const PrintArea& area, std::string_view text)
{
    for (char character : text) {
        // The wrap waits for the next character: text that just fills the bottom row leaves the
        // cursor at right_column + 1 and does not scroll yet.
        if (screen.cursor_column > area.window.right_column)
            line_break_in_window(screen, area);
        put_cell(screen, screen.cursor_row, screen.cursor_column,
                 static_cast<std::uint8_t>(character), area.text_attribute);
        ++screen.cursor_column;
    }
}
