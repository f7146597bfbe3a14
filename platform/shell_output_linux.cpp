/*
 * Reads a terminal's line controls and writes bytes to a descriptor. terminal_line_controls adds
 * only the check for a terminal, then leaves the lookup to terminal_line_controls_of_type, which
 * accepts a description only if it has both line strings.
 */
#include "platform/shell_output.h"

#include "platform/terminfo.h"

#include <unistd.h>

#include <cerrno>

std::optional<TerminalLineControls> terminal_line_controls(int descriptor)
{
    if (!isatty(descriptor))
        return std::nullopt;
    return terminal_line_controls_of_type(nullptr, descriptor);
}

std::optional<TerminalLineControls> terminal_line_controls_of_type(const char* terminal_type,
                                                                   int descriptor)
{
    TerminalLineControls controls;
    bool described = read_terminal_description(terminal_type, descriptor, [&] {
        controls.start_of_line = terminfo_string("cr");
        controls.clear_to_end_of_line = terminfo_string("el");
        controls.hide_cursor = terminfo_string("civis");
        controls.show_cursor = terminfo_string("cnorm");
    });
    if (!described || controls.start_of_line.empty() || controls.clear_to_end_of_line.empty())
        return std::nullopt;
    // A cursor hidden is shown again, or not hidden at all.
    if (controls.hide_cursor.empty() || controls.show_cursor.empty()) {
        controls.hide_cursor.clear();
        controls.show_cursor.clear();
    }
    return controls;
}

bool write_output(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t written = write(descriptor, bytes.data(), bytes.size());
        // A signal came before any byte was written, so the same bytes are tried again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        // Going on after a write of 0 bytes could loop without end, and write set no errno for it,
        // so one is given here.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        // A write may take only part: when 4 of 10 bytes go out, the next turn sends the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
