#pragma once
// The output of a program started from a shell: text on a pipe or file, or a terminal's
// current line rewritten in place by the terminal's own control strings from its terminfo
// description.

#include <optional>
#include <string>
#include <string_view>

// Read once before the first text, and not changed after, so that a signal handler may send
// them. The cursor strings are both there or both empty.
struct TerminalLineControls {
    std::string start_of_line;
    std::string clear_to_end_of_line;
    std::string hide_cursor;
    std::string show_cursor;
    bool operator==(const TerminalLineControls&) const = default;
};

// The controls of the terminal on the descriptor, as TERM describes it; nothing when the
// descriptor is no terminal, TERM names no description, or the description cannot go back to
// the start of the line or clear the line's rest.
std::optional<TerminalLineControls> terminal_line_controls(int descriptor);
// The same for a terminal of the named type, wherever the descriptor leads.
std::optional<TerminalLineControls> terminal_line_controls_of_type(const char* terminal_type,
                                                                   int descriptor);

// Every byte, through interrupted writes; false when the descriptor failed, the rest lost and
// errno saying why. Safe in a signal handler.
bool write_output(int descriptor, std::string_view bytes);
