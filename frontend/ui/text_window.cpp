/*
 * Text output for a console goes through one window and one colour pair, both kept in the Console
 * together with the cursor. Window-relative positions, counted from 1, become screen positions
 * here, while the cursor itself is stored in screen coordinates. A caller sets the window and
 * colours first, then locates and prints; wrapping and scrolling are left to the screen routines,
 * which get the window and attribute on each call.
 */
#include "frontend/ui/text_window.h"

#include "platform/terminal.h"

namespace {
// Printing in the window that is set, in the current colours.
PrintArea print_area(const Console& console)
{
    return {console.window, current_attribute(console), current_attribute(console)};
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
        blank_window_row(console.screen, console.window, row, current_attribute(console));
    locate(console, 1, 1);
    present_screen_throttled();
}

void set_colours(Console& console, Colour foreground, Colour background)
{
    // Cells already on the screen keep their attribute; the new pair counts from the next print or
    // clear.
    console.foreground = foreground;
    console.background = background;
}

std::uint8_t current_attribute(const Console& console)
{
    return attribute_of(console.foreground, console.background);
}

void locate(Console& console, int row, int column)
{
    // Subtracting 1 makes row 1 the window's own top row: with the top at 3, row 2 is screen row
    // 4. window_row reverses this.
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
    print_in_window(console.screen, print_area(console), text);
    present_screen_throttled();
}

void print_line_break(Console& console)
{
    line_break_in_window(console.screen, print_area(console));
}

std::string printed_number(std::int64_t number)
{
    // The sign place is filled either way: 42 gives " 42 " and -7 gives "-7 ".
    std::string text(1, number < 0 ? '-' : ' ');
    text.append(std::to_string(number < 0 ? -number : number));
    text.push_back(' ');
    return text;
}

void print_number(Console& console, std::int64_t number)
{
    print_text(console, printed_number(number));
}
