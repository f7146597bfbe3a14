#include "dupefinder/interruption_guard.h"

#include "dupefinder/name_index.h"
#include "platform/shell_output.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <csignal>
#include <string>

namespace {
StatusDisplay* guarded_display = nullptr;
// The index's name as a C string, ready before any signal arrives.
const std::string index_file_name(name_index_file_name);
// The other file to delete as a C string; empty while there is none. Any path that can be
// created fits.
std::array<char, PATH_MAX> file_to_delete{};
volatile sig_atomic_t file_to_delete_set = 0;

// Only async-signal-safe calls: plain stores, write, unlink, raise.
void end_on_signal(int signal_number)
{
    StatusDisplay& display = *guarded_display;
    TextScreen& screen = status_screen(display);
    screen.cursor_visible = display.start_cursor_visible;
    screen.cursor_top_line = display.start_cursor_top_line;
    screen.cursor_bottom_line = display.start_cursor_bottom_line;
    if (display.output == StatusOutput::terminal_line) {
        write_output(display.descriptor, display.terminal.show_cursor);
        write_output(display.descriptor, "\n");
    }
    delete_unfinished_files();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}
} // namespace

void guard_against_interruption(StatusDisplay& display)
{
    guarded_display = &display;
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal_number, end_on_signal);
}

void delete_on_interruption(std::string_view file_name)
{
    file_to_delete_set = 0;
    if (file_name.empty() || file_name.size() >= file_to_delete.size())
        return;
    std::copy(file_name.begin(), file_name.end(), file_to_delete.begin());
    file_to_delete[file_name.size()] = '\0';
    file_to_delete_set = 1;
}

// Only async-signal-safe calls, for the handler: unlink and plain stores.
void delete_unfinished_files()
{
    unlink(index_file_name.c_str());
    if (file_to_delete_set)
        unlink(file_to_delete.data());
    file_to_delete_set = 0;
}
