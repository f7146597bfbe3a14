#include "frontend/ui/text_window.h"

#include "platform/terminal.h"

#include <algorithm>

namespace {

void blank_row(Console& console, int row)
{
    for (int column = console.window.left_column; column <= console.window.right_column; ++column)
        put_cell(console.screen, row, column, ' ', current_attribute(console));
}

// Moves the window's rows up by one and blanks its bottom row.
void scroll_window(Console& console)
{
    const TextWindow& window = console.window;
    int first = cell_offset(window.top_row, window.left_column);
    int width_bytes = 2 * (window.right_column - window.left_column + 1);
    for (int row = window.top_row; row < window.bottom_row; ++row) {
        auto row_start = console.screen.cells.begin() + first + 160 * (row - window.top_row);
        std::copy(row_start + 160, row_start + 160 + width_bytes, row_start);
    }
    blank_row(console, window.bottom_row);
}

void print_character(Console& console, std::uint8_t character)
{
    TextScreen& screen = console.screen;
    if (screen.cursor_column > console.window.right_column)
        print_line_break(console);
    put_cell(screen, screen.cursor_row, screen.cursor_column, character,
             current_attribute(console));
    ++screen.cursor_column;
}

} // namespace

void set_text_window(Console& console, const TextWindow& window)
{
    console.window = window;
    console.screen.cursor_row = window.top_row;
    console.screen.cursor_column = window.left_column;
}

void set_question_window(Console& console)
{
    set_text_window(console, question_window);
}

void set_full_screen_window(Console& console)
{
    set_text_window(console, full_screen_window);
}

void clear_window(Console& console)
{
    for (int row = console.window.top_row; row <= console.window.bottom_row; ++row)
        blank_row(console, row);
    locate(console, 1, 1);
    present_screen_throttled();
}

void set_colours(Console& console, int foreground, int background)
{
    console.foreground = foreground;
    console.background = background;
}

std::uint8_t current_attribute(const Console& console)
{
    return attribute_of(console.foreground, console.background);
}

void locate(Console& console, int row, int column)
{
    console.screen.cursor_row = console.window.top_row + row - 1;
    console.screen.cursor_column = console.window.left_column + column - 1;
}

int window_row(const Console& console)
{
    return console.screen.cursor_row - console.window.top_row + 1;
}

int window_column(const Console& console)
{
    return console.screen.cursor_column - console.window.left_column + 1;
}

void print_text(Console& console, std::string_view text)
{
    for (char character : text)
        print_character(console, static_cast<std::uint8_t>(character));
    present_screen_throttled();
}

void print_line_break(Console& console)
{
    TextScreen& screen = console.screen;
    screen.cursor_column = console.window.left_column;
    if (screen.cursor_row >= console.window.bottom_row)
        scroll_window(console);
    else
        ++screen.cursor_row;
}

std::string printed_number(std::int64_t number)
{
    std::string text(1, number < 0 ? '-' : ' ');
    text.append(std::to_string(number < 0 ? -number : number));
    text.push_back(' ');
    return text;
}

void print_number(Console& console, std::int64_t number)
{
    print_text(console, printed_number(number));
}
