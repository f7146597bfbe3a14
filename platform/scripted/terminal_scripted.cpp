// The console for tests: nothing reaches a terminal; what would is noted for the test.
#include "platform/scripted/scripted_terminal.h"
#include "platform/terminal.h"

namespace {
// Set by start_terminal and not owned; the screen must live until the last
// end_terminal_showing_rows, which reads its cells.
const TextScreen* presented_screen = nullptr;

std::string row_text(const TextScreen& screen, int row)
{
    std::string text;
    for (int column = 1; column <= screen_columns; ++column)
        text.push_back(static_cast<char>(character_at(screen, row, column)));
    // On a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
    // is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}
} // namespace

ScriptedTerminal& scripted_terminal()
{
    static ScriptedTerminal terminal;
    return terminal;
}

bool terminal_shows_colour()
{
    return scripted_terminal().shows_colour;
}

int ask_start_row()
{
    return scripted_terminal().start_row;
}

void read_operator_screen(TextScreen& screen)
{
    // There is no earlier screen content to read in a test, so the program starts from blanks.
    fill_with_blanks(screen);
}

void start_terminal(TextScreen& screen)
{
    presented_screen = &screen;
    scripted_terminal().taken_over = true;
}

void present_screen()
{
    ++scripted_terminal().frames_presented;
}

// Throttled frames are not counted in frames_presented.
void present_screen_throttled() {}

void end_terminal_showing_rows(int first_row, int last_row)
{
    ScriptedTerminal& terminal = scripted_terminal();
    terminal.taken_over = false;
    // Rows of an earlier run are dropped even when no screen was started, so the list is then
    // empty.
    terminal.rows_left_shown.clear();
    if (presented_screen == nullptr)
        return;
    for (int row = first_row; row <= last_row; ++row)
        terminal.rows_left_shown.push_back(row_text(*presented_screen, row));
}

void print_plain_line(std::string_view text)
{
    scripted_terminal().plain_lines.emplace_back(text);
}
