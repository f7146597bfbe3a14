// What is asked of the terminal before it is taken over: its colours, the cursor row and
// the screen the operator had.
#include "platform/terminal.h"

#include "platform/cursor_position_report.h"
#include "platform/terminal_session.h"
#include "platform/terminfo.h"

#include <curses.h>
#include <term.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// A terminal that has not answered the cursor position request by then never will.
constexpr double cursor_answer_wait_seconds = 0.2;

int open_controlling_terminal()
{
    // /dev/tty reaches the terminal even when standard input and output are redirected. The result
    // is negative when the program has no terminal.
    return open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

// The answer may arrive in pieces, so the bytes are gathered and the whole of them is searched
// after each read. Gives nothing at the deadline, or when a read fails or returns no bytes.
std::optional<int> read_cursor_row(int descriptor)
{
    std::string received;
    double deadline = monotonic_seconds() + cursor_answer_wait_seconds;
    for (double remaining = cursor_answer_wait_seconds; remaining > 0;
         remaining = deadline - monotonic_seconds()) {
        pollfd input{descriptor, POLLIN, 0};
        // The cast drops fractions of a millisecond; adding 1 keeps the last waits from becoming
        // polls of 0 ms that spin. With 0.0004 s left it waits 1 ms. A timeout or an interrupted
        // poll goes back to the deadline check.
        if (poll(&input, 1, static_cast<int>(remaining * 1000) + 1) <= 0)
            continue;
        std::array<char, 64> bytes{};
        ssize_t count = read(descriptor, bytes.data(), bytes.size());
        if (count <= 0)
            return std::nullopt;
        received.append(bytes.data(), static_cast<std::size_t>(count));
        if (std::optional<int> row = cursor_row_from_report(received))
            return row;
    }
    return std::nullopt;
}

std::optional<int> ask_cursor_row(int descriptor)
{
    termios shell_mode{};
    if (tcgetattr(descriptor, &shell_mode) != 0)
        return std::nullopt;
    termios answer_mode = shell_mode;
    // The answer ends without a line break, so in line mode it would not reach read; with echo on
    // it would appear on the screen.
    answer_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    // With both at 0 a read returns at once with what is there, so that only poll waits and the
    // deadline holds.
    answer_mode.c_cc[VMIN] = 0;
    answer_mode.c_cc[VTIME] = 0;
    tcsetattr(descriptor, TCSANOW, &answer_mode);
    constexpr std::string_view request = "\x1b[6n";
    std::optional<int> row;
    if (write(descriptor, request.data(), request.size()) == static_cast<ssize_t>(request.size()))
        row = read_cursor_row(descriptor);
    // Reached whether or not an answer came, so the shell's mode is back before the caller goes
    // on.
    tcsetattr(descriptor, TCSANOW, &shell_mode);
    return row;
}

// The Linux virtual console's screen memory for the console that standard input is on.
std::optional<std::string> console_memory_path()
{
    const char* name = ttyname(STDIN_FILENO);
    constexpr std::string_view console_prefix = "/dev/tty";
    if (name == nullptr)
        return std::nullopt;
    std::string_view terminal = name;
    // "/dev/pts/0" fails on the prefix and "/dev/tty" has no number after it; "/dev/ttyS0" passes
    // here and fails the digit check below. "/dev/tty3" gives "/dev/vcsa3".
    if (!terminal.starts_with(console_prefix) || terminal.size() == console_prefix.size())
        return std::nullopt;
    std::string_view number = terminal.substr(console_prefix.size());
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return "/dev/vcsa" + std::string(number);
}

// Copies the top left 80 x 25 cells of the console's memory: a header of rows, columns
// and cursor position, then character and attribute of every cell.
void copy_console_memory(int descriptor, TextScreen& screen)
{
    std::array<unsigned char, 4> header{};
    if (read(descriptor, header.data(), header.size()) != static_cast<ssize_t>(header.size()))
        return;
    int console_rows = header[0], console_columns = header[1];
    // Rows are read at the console's full width, or the next read would start in the middle of a
    // row. At 132 columns 264 bytes are read and 160 copied; a narrower console leaves the cells
    // to its right as they were.
    std::string row_bytes(2 * static_cast<std::size_t>(console_columns), '\0');
    int copied_columns = std::min(console_columns, screen_columns);
    for (int row = 1; row <= std::min(console_rows, screen_rows); ++row) {
        // A short read ends the copy; the rows already copied stay.
        if (read(descriptor, row_bytes.data(), row_bytes.size()) !=
            static_cast<ssize_t>(row_bytes.size()))
            return;
        std::copy_n(row_bytes.begin(), 2 * copied_columns,
                    screen.cells.begin() + cell_offset(row, 1));
    }
}

} // namespace

bool terminal_shows_colour()
{
    const char* no_colour = std::getenv("NO_COLOR");
    if (no_colour != nullptr && *no_colour != '\0')
        return false;
    // Stays 0 if the callback does not run, and tigetnum gives a negative number for a missing
    // capability; both count as no colour.
    int colours = 0;
    read_terminal_description(nullptr, STDOUT_FILENO, [&] { colours = tigetnum("colors"); });
    return colours >= 8;
}

int ask_start_row()
{
    int descriptor = open_controlling_terminal();
    if (descriptor < 0)
        return screen_rows;
    std::optional<int> row = ask_cursor_row(descriptor);
    close(descriptor);
    // No answer counts as the bottom row, and so does a row further down: 40 on a taller terminal
    // becomes 25.
    return std::clamp(row.value_or(screen_rows), 1, screen_rows);
}

void read_operator_screen(TextScreen& screen)
{
    // Blanks come first because each early return below leaves the screen as it then stands.
    fill_with_blanks(screen);
    std::optional<std::string> path = console_memory_path();
    if (!path)
        return;
    int descriptor = open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    copy_console_memory(descriptor, screen);
    close(descriptor);
}
