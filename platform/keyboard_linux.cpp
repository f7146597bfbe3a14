// The keyboard on a real terminal: ncurses decodes the keys, the key table gives their
// PC codes.
#include "platform/keyboard.h"

#include "platform/clock.h"
#include "platform/curses_keys.h"
#include "platform/terminal.h"
#include "platform/terminal_session.h"

#include <curses.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// One read of the terminal waits no longer, so that a resize is followed while no key comes.
constexpr int read_slice_milliseconds = 50;

// A key from the terminal within the time (0: only a key already typed). A resize is no
// key: the next presentation follows it.
std::optional<KeyCode> take_terminal_key(int timeout_milliseconds)
{
    wtimeout(stdscr, timeout_milliseconds);
    wint_t value = 0;
    int status = wget_wch(stdscr, &value);
    if (status == ERR || (status == KEY_CODE_YES && value == KEY_RESIZE))
        return std::nullopt;
    CursesInput kind = status == KEY_CODE_YES ? CursesInput::key_code : CursesInput::character;
    return dos_key_from_curses(kind, static_cast<std::uint32_t>(value));
}

// Without a terminal taken over, keys are the bytes of standard input; at its end there
// are no more keys and the program ends.
KeyCode read_standard_input_key()
{
    unsigned char byte = 0;
    if (read(STDIN_FILENO, &byte, 1) != 1)
        std::exit(EXIT_FAILURE);
    return dos_key_from_curses(CursesInput::character, byte);
}

} // namespace

bool key_waiting(Keyboard& keyboard)
{
    if (keyboard.typed.empty() && terminal_taken_over()) {
        present_screen_throttled();
        if (std::optional<KeyCode> code = take_terminal_key(0))
            keyboard.typed.push_back(*code);
    }
    return !keyboard.typed.empty();
}

KeyCode read_key(Keyboard& keyboard)
{
    if (!terminal_taken_over() && keyboard.typed.empty())
        return read_standard_input_key();
    while (keyboard.typed.empty()) {
        present_screen();
        if (std::optional<KeyCode> code = take_terminal_key(read_slice_milliseconds))
            keyboard.typed.push_back(*code);
    }
    KeyCode code = keyboard.typed.front();
    keyboard.typed.pop_front();
    return code;
}

void discard_pending_keys(Keyboard& keyboard)
{
    keyboard.typed.clear();
    if (terminal_taken_over())
        flushinp();
}

bool wait_for_typed_key(Keyboard& keyboard, double seconds)
{
    if (!terminal_taken_over()) {
        if (keyboard.typed.empty()) {
            Clock clock;
            wait_seconds(clock, seconds);
        }
        return !keyboard.typed.empty();
    }
    double deadline = monotonic_seconds() + seconds;
    take_interrupt_key_as_key(true);
    while (keyboard.typed.empty()) {
        present_screen();
        int remaining_milliseconds = static_cast<int>((deadline - monotonic_seconds()) * 1000);
        if (remaining_milliseconds <= 0)
            break;
        if (std::optional<KeyCode> code =
                take_terminal_key(std::min(remaining_milliseconds, read_slice_milliseconds)))
            keyboard.typed.push_back(*code);
    }
    take_interrupt_key_as_key(false);
    return !keyboard.typed.empty();
}
