// pruneway: converts the BBS file listings of the working directory into BBS_DIRS.DBF and
// starts the dupe finder on it.
#include "common/program_contract.h"
#include "common/project_version.h"
#include "frontend/driver/main_driver.h"
#include "platform/files.h"
#include "platform/shared_screen.h"
#include "platform/terminal.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* usage_text =
    "Usage: pruneway\n"
    "Run it in the BBS's listing directory. It asks its setup questions on an 80 x 25\n"
    "colour screen, converts the listings into BBS_DIRS.DBF and offers to run the dupe\n"
    "finder pairscan (stored beside them as pairscan.ovl), which writes BBS_DIRS.DUP.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

// The only command-line words pruneway takes; any other run reads nothing from its line.
bool answered_command_line(int argc, char** argv)
{
    if (argc != 2)
        return false;
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(usage_text, stdout);
        return true;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("pruneway %s\n", project_version);
        return true;
    }
    return false;
}

// The text screen lives in shared memory, so that the dupe finder writes into it too.
TextScreen& program_screen()
{
    if (TextScreen* shared = create_shared_screen())
        return *shared;
    static TextScreen private_screen;
    return private_screen;
}

void leave_terminal(RunEnd end, const Console& console, const RunState& state)
{
    if (end == RunEnd::normal) {
        SummaryRows rows = summary_rows(console, state);
        end_terminal_showing_rows(rows.first_row, rows.last_row);
    } else {
        end_terminal_showing_rows(1, screen_rows);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (answered_command_line(argc, argv))
        return exit_code::success;
    if (!terminal_shows_colour()) {
        print_plain_line("sorry----color monitors only");
        return exit_code::failure;
    }
    // Held to the end; the dupe finder that the run starts runs under it.
    DirectoryLock lock(lock_file_name);
    if (lock.outcome() != LockOutcome::held) {
        std::fprintf(stderr, "pruneway: %s\n", lock_refusal_line(lock).c_str());
        return exit_code::failure;
    }
    report_oversized_writes_as_errors();
    TextScreen& screen = program_screen();
    int start_row = ask_start_row();
    read_operator_screen(screen);
    screen.cursor_row = start_row;
    start_terminal(screen);
    Console console{screen};
    RunState state;
    RunEnd end = run_front_end(console, state, start_row);
    if (end == RunEnd::interrupted)
        end_terminal_by_signal(state.finder.interrupting_signal);
    leave_terminal(end, console, state);
    return exit_status(end, state);
}
