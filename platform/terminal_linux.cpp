// The console on a real terminal through ncurses: the text screen drawn centred on the
// alternate screen, cell by cell as it changes.
#include "platform/terminal.h"

#include "platform/child_program.h"
#include "platform/code_page_437.h"
#include "platform/terminal_colours.h"
#include "platform/terminal_guard.h"
#include "platform/terminal_session.h"
#include "platform/terminfo.h"

#include <curses.h>

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Bulk output shows at most thirty frames a second.
constexpr double frame_interval_seconds = 1.0 / 30;

// An Esc key is told from the start of a key's escape sequence within this time.
constexpr int escape_delay_milliseconds = 25;

enum class CursorState { unknown, hidden, block, underline };

// Owned by this file: the terminal from start_terminal until it is given back.
struct Session {
    TextScreen* screen = nullptr; // the screen presented
    SCREEN* curses_screen = nullptr;
    FILE* terminal = nullptr; // what ncurses reads and writes: /dev/tty, else standard output
    bool terminal_opened_here = false;
    bool taken_over = false;
    std::array<std::uint8_t, screen_bytes> shown{}; // the cells as the terminal shows them
    bool shown_valid = false;
    int origin_row = 0; // where row 1, column 1 of the screen stands on the terminal, from 0
    int origin_column = 0;
    bool too_small = false; // the terminal shows the size message instead of the screen
    CursorState cursor_shown = CursorState::unknown;
    std::string block_cursor; // the terminal's cursor shape sequences, when it has them
    std::string underline_cursor;
    std::string default_cursor;
    double last_present_seconds = -1;
};

// The one console session of the program.
Session session;

void draw_cell(int row, int column)
{
    int offset = cell_offset(row, column);
    const std::uint8_t* cell_bytes = &session.screen->cells[offset];
    cchar_t cell{};
    set_cell_look(cell, static_cast<wchar_t>(glyph_of_byte(cell_bytes[0])), cell_bytes[1]);
    // The bottom right cell of a terminal just as big as the screen reports the cursor that
    // cannot move on; the cell is drawn all the same.
    mvadd_wch(session.origin_row + row - 1, session.origin_column + column - 1, &cell);
}

void draw_changed_cells()
{
    const std::array<std::uint8_t, screen_bytes>& cells = session.screen->cells;
    for (int row = 1; row <= screen_rows; ++row)
        for (int column = 1; column <= screen_columns; ++column) {
            int offset = cell_offset(row, column);
            if (session.shown_valid && cells[offset] == session.shown[offset] &&
                cells[offset + 1] == session.shown[offset + 1])
                continue;
            draw_cell(row, column);
            session.shown[offset] = cells[offset];
            session.shown[offset + 1] = cells[offset + 1];
        }
    session.shown_valid = true;
}

void send_to_terminal(const std::string& bytes)
{
    if (bytes.empty())
        return;
    std::fflush(session.terminal);
    [[maybe_unused]] ssize_t written = write(fileno(session.terminal), bytes.data(), bytes.size());
}

void show_cursor_state(CursorState state)
{
    if (state == session.cursor_shown)
        return;
    session.cursor_shown = state;
    if (state == CursorState::hidden) {
        curs_set(0);
    } else if (session.block_cursor.empty()) {
        curs_set(state == CursorState::block ? 2 : 1);
    } else {
        curs_set(1);
        send_to_terminal(state == CursorState::block ? session.block_cursor
                                                     : session.underline_cursor);
    }
}

CursorState wanted_cursor_state(const TextScreen& screen)
{
    if (!screen.cursor_visible)
        return CursorState::hidden;
    return screen.cursor_top_line == 0 ? CursorState::block : CursorState::underline;
}

void place_cursor()
{
    const TextScreen& screen = *session.screen;
    int row = std::clamp<int>(screen.cursor_row, 1, screen_rows);
    int column = std::clamp<int>(screen.cursor_column, 1, screen_columns);
    move(session.origin_row + row - 1, session.origin_column + column - 1);
}

// What is wrong, and on a line of its own how to go on.
void show_size_message()
{
    std::string least_size = std::to_string(screen_columns) + " x " + std::to_string(screen_rows);
    std::string message = std::string(program_invocation_short_name) + " needs at least " +
                          least_size + "; this terminal is " + std::to_string(COLS) + " x " +
                          std::to_string(LINES) + ".\nMake the terminal at least " + least_size +
                          ", or press Ctrl+C to stop.";
    show_cursor_state(CursorState::hidden);
    mvaddstr(0, 0, message.c_str());
    refresh();
}

// Places the screen in the middle of the terminal, or the size message when it is too small.
void lay_out_screen()
{
    erase();
    session.shown_valid = false;
    session.too_small = LINES < screen_rows || COLS < screen_columns;
    session.origin_row = std::max(0, (LINES - screen_rows) / 2);
    session.origin_column = std::max(0, (COLS - screen_columns) / 2);
    if (session.too_small)
        show_size_message();
}

void follow_new_size()
{
    winsize size{};
    if (ioctl(fileno(session.terminal), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 &&
        size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    lay_out_screen();
}

// ncurses draws the PC's glyphs only under a UTF-8 character type.
void choose_utf8_locale()
{
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

void open_terminal_file()
{
    int descriptor = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    session.terminal = descriptor >= 0 ? fdopen(descriptor, "r+") : nullptr;
    session.terminal_opened_here = session.terminal != nullptr;
    if (!session.terminal_opened_here) {
        if (descriptor >= 0)
            close(descriptor);
        session.terminal = stdout;
    }
}

// The cursor shapes by the terminal's DECSCUSR capability, when it has one.
void read_cursor_shapes()
{
    constexpr int steady_block = 2, steady_underline = 4;
    session.block_cursor = terminfo_string("Ss", steady_block);
    if (session.block_cursor.empty())
        return;
    session.underline_cursor = terminfo_string("Ss", steady_underline);
    session.default_cursor = terminfo_string("Se");
}

std::string restore_sequence()
{
    return terminfo_string("sgr0") + terminfo_string("cnorm") + session.default_cursor +
           terminfo_string("rmkx") + terminfo_string("rmcup");
}

void set_input_modes()
{
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    set_escdelay(escape_delay_milliseconds);
    // Terminals in keypad mode send the keypad's Enter as ESC O M, which not every
    // description names.
    constexpr const char* keypad_enter = "\033OM";
    if (key_defined(keypad_enter) == 0)
        define_key(keypad_enter, KEY_ENTER);
}

[[noreturn]] void refuse_without_terminal()
{
    std::fprintf(stderr, "%s needs a terminal\n", program_invocation_short_name);
    std::exit(EXIT_FAILURE);
}

void give_terminal_back()
{
    if (!session.taken_over)
        return;
    session.taken_over = false;
    curs_set(1);
    send_to_terminal(session.default_cursor);
    endwin();
    delscreen(session.curses_screen);
    session.curses_screen = nullptr;
    release_terminal_guard();
}

void close_terminal_file()
{
    if (session.terminal_opened_here)
        std::fclose(session.terminal);
    session.terminal = nullptr;
    session.terminal_opened_here = false;
}

// An exit that skips the normal end still gives the terminal back.
void give_terminal_back_at_exit()
{
    give_terminal_back();
}

// The last column of a row that does not look like an empty cell of the terminal; 0 for none.
int last_visible_column(const TextScreen& screen, int row)
{
    int column = screen_columns;
    while (column > 0 && character_at(screen, row, column) == ' ' &&
           blank_in_terminal_colours(attribute_at(screen, row, column)))
        --column;
    return column;
}

// A row as its cells look: each run of one attribute after the sequence that gives its
// colours, and the terminal's own attributes back at the end, so that a scroll spreads no
// colour.
std::string row_in_colours(const TextScreen& screen, int row)
{
    std::string text;
    int last_column = last_visible_column(screen, row);
    for (int column = 1; column <= last_column; ++column) {
        std::uint8_t attribute = attribute_at(screen, row, column);
        if (column == 1 || attribute != attribute_at(screen, row, column - 1))
            text += attribute_sequence(attribute);
        append_utf8(text, glyph_of_byte(character_at(screen, row, column)));
    }
    if (last_column > 0)
        text += attribute_reset_sequence();
    return text;
}

} // namespace

void start_terminal(TextScreen& screen)
{
    session.screen = &screen;
    if (session.taken_over)
        return;
    choose_utf8_locale();
    open_terminal_file();
    termios shell_mode{};
    if (tcgetattr(fileno(session.terminal), &shell_mode) != 0)
        refuse_without_terminal();
    guard_terminal(fileno(session.terminal), shell_mode);
    session.curses_screen = newterm(nullptr, session.terminal, session.terminal);
    if (session.curses_screen == nullptr) {
        release_terminal_guard();
        refuse_without_terminal();
    }
    set_term(session.curses_screen);
    set_input_modes();
    define_colour_pairs();
    read_cursor_shapes();
    set_terminal_restore_sequence(restore_sequence());
    session.cursor_shown = CursorState::unknown;
    session.taken_over = true;
    static bool exit_guard_registered = false;
    if (!exit_guard_registered)
        exit_guard_registered = std::atexit(give_terminal_back_at_exit) == 0;
    lay_out_screen();
    present_screen();
}

void present_screen()
{
    if (!session.taken_over)
        return;
    if (take_resize_notice())
        follow_new_size();
    session.last_present_seconds = monotonic_seconds();
    if (session.too_small)
        return;
    draw_changed_cells();
    place_cursor();
    CursorState wanted = wanted_cursor_state(*session.screen);
    leaveok(stdscr, wanted == CursorState::hidden);
    refresh();
    show_cursor_state(wanted);
}

void present_screen_throttled()
{
    if (monotonic_seconds() - session.last_present_seconds >= frame_interval_seconds)
        present_screen();
}

void end_terminal_showing_rows(int first_row, int last_row)
{
    give_terminal_back();
    FILE* output = session.terminal != nullptr ? session.terminal : stdout;
    if (session.screen != nullptr)
        for (int row = std::max(first_row, 1); row <= std::min(last_row, screen_rows); ++row)
            std::fprintf(output, "%s\n", row_in_colours(*session.screen, row).c_str());
    std::fflush(output);
    close_terminal_file();
}

void end_terminal_by_signal(int signal_number)
{
    give_terminal_back();
    close_terminal_file();
    end_by_signal(signal_number);
}

void print_plain_line(std::string_view text)
{
    std::string line = glyphs_in_utf8(text);
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

bool terminal_taken_over()
{
    return session.taken_over;
}

void take_interrupt_key_as_key(bool as_key)
{
    termios mode{};
    if (!session.taken_over || tcgetattr(fileno(session.terminal), &mode) != 0)
        return;
    if (as_key)
        mode.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    else
        mode.c_lflag |= ISIG;
    tcsetattr(fileno(session.terminal), TCSANOW, &mode);
}

void ring_terminal_bell()
{
    if (session.taken_over) {
        beep();
        return;
    }
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, "\a", 1);
}
