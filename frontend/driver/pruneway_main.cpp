// pruneway: converts the BBS file listings of the working directory into BBS_DIRS.DBF and
// starts the dupe finder on it, on the screen or, with --batch, without one.
#include "common/program_contract.h"
#include "common/project_version.h"
#include "frontend/driver/batch_driver.h"
#include "frontend/driver/command_line.h"
#include "frontend/driver/main_driver.h"
#include "platform/files.h"
#include "platform/shared_screen.h"
#include "platform/terminal.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

// A usage error: the line that names the problem, then the ways to start pruneway.
int refuse_usage(const std::string& problem)
{
    std::fprintf(stderr, "pruneway: %s\n%s", problem.c_str(),
                 std::string(pruneway_usage_text()).c_str());
    return exit_code::usage_error;
}

// The answer to --help, --version or a usage error; nothing when the line asks for a run.
std::optional<int> answer_command_line(const PrunewayCommandLine& line)
{
    switch (line.request) {
    case ProgramRequest::help:
        std::fputs(std::string(pruneway_help_text()).c_str(), stdout);
        return exit_code::success;
    case ProgramRequest::version:
        std::printf("pruneway %s\n", project_version);
        return exit_code::success;
    case ProgramRequest::usage_error:
        return refuse_usage(line.usage_problem);
    case ProgramRequest::interactive:
    case ProgramRequest::batch:
        break;
    }
    return std::nullopt;
}

// True, after the line that says why, when another run holds the directory or it cannot be
// locked.
bool refused_by_lock(const DirectoryLock& lock)
{
    if (lock.outcome() == LockOutcome::held)
        return false;
    std::fprintf(stderr, "pruneway: %s\n", lock_refusal_line(lock).c_str());
    return true;
}

// The batch run, its listing list read from the working directory before anything there is
// touched, under the directory's lock.
int run_batch_under_lock(const BatchOptions& batch)
{
    BatchRunOptions run;
    if (!runs_finder_alone(batch))
        run = batch_run_options(batch);
    if (!run.usage_problem.empty())
        return refuse_usage(run.usage_problem);
    // Held to the end; the dupe finder that the run starts runs under it.
    DirectoryLock lock(lock_file_name);
    if (refused_by_lock(lock))
        return exit_code::failure;
    report_oversized_writes_as_errors();
    return run_batch(batch, run.run);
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
    open_closed_standard_descriptors();
    PrunewayCommandLine line = read_pruneway_command_line(argc, argv);
    if (std::optional<int> status = answer_command_line(line))
        return *status;
    if (line.request == ProgramRequest::batch)
        return run_batch_under_lock(line.batch);
    if (!terminal_shows_colour()) {
        print_plain_line("sorry----color monitors only");
        return exit_code::failure;
    }
    // Held to the end; the dupe finder that the run starts runs under it.
    DirectoryLock lock(lock_file_name);
    if (refused_by_lock(lock))
        return exit_code::failure;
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
