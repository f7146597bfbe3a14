// pairscan: the dupe finder. Started by pruneway on the screen it shares, or from a shell.
#include "common/project_version.h"
#include "dupefinder/command_tail.h"
#include "dupefinder/dupe_finder_driver.h"
#include "dupefinder/interruption_guard.h"
#include "platform/files.h"
#include "platform/shared_screen.h"

#include <unistd.h>

#include <ctime>
#include <iostream>
#include <optional>
#include <string_view>
#include <utility>

namespace {
constexpr std::string_view help_text =
    "Usage: pairscan TAIL\n"
    "       pairscan --help | --version\n"
    "\n"
    "Finds the suspected duplicate files of the table BBS_DIRS.DBF in the working\n"
    "directory and writes them into the report BBS_DIRS.DUP.\n"
    "\n"
    "The arguments, joined by blanks, form the command tail. It must hold the access\n"
    "token PW7; the lower-case letters s, e and l anywhere in it choose the options:\n"
    "  s  short-name mode: names match on their first six characters\n"
    "  e  Epson printer codes in the report\n"
    "  l  LaserJet printer codes in the report (wins over e)\n"
    "\n"
    "Example: pairscan PW7sl\n";

CalendarDate todays_date()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// The screen pruneway shares, else the current line of a terminal that can rewrite it, else
// lines of text.
StatusDisplay choose_status_display()
{
    if (TextScreen* screen = attach_inherited_screen())
        return status_on_shared_screen(*screen);
    if (std::optional<TerminalLineControls> controls = terminal_line_controls(STDOUT_FILENO))
        return status_on_terminal_line(STDOUT_FILENO, std::move(*controls));
    return status_in_text_lines(STDOUT_FILENO);
}
} // namespace

int main(int argument_count, char** arguments)
{
    if (argument_count > 1 && std::string_view(arguments[1]) == "--help") {
        std::cout << help_text;
        return 0;
    }
    if (argument_count > 1 && std::string_view(arguments[1]) == "--version") {
        std::cout << "pairscan " << project_version << "\n";
        return 0;
    }
    report_oversized_writes_as_errors();
    std::string command_tail = command_tail_from_arguments(argument_count, arguments);
    StatusDisplay display = choose_status_display();
    guard_against_interruption(display);
    DupeFinderSetup setup{todays_date(), free_space_bytes};
    return run_dupe_finder(command_tail, display, setup);
}
