// pruneway: converts the BBS file listings of the working directory into BBS_DIRS.DBF and
// starts the dupe finder on it, on the screen or, with --batch, without one.
#include "common/program_contract.h"
#include "common/project_version.h"
#include "frontend/driver/batch_driver.h"
#include "frontend/driver/command_line.h"
#include "frontend/driver/main_driver.h"
#include "platform/files.h"
#include "platform/shared_screen.h"
#include "platform/stream_output.h"
#include "platform/terminal.h"
#include "pruning/prune_apply.h"
#include "pruning/prune_undo.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// A usage error: the line that names the problem, then the ways to start pruneway.
int refuse_usage(const std::string& problem, UsageOf usage = UsageOf::conversion)
{
    write_line_to_stream(stderr, "pruneway: " + problem);
    write_to_stream(stderr, pruneway_usage_text(usage));
    return exit_code::usage_error;
}

// The answer of --help or --version on standard output; when it cannot be written, a line on
// standard error says why and the status is 1.
int answer_on_standard_output(std::string_view answer)
{
    if (write_to_stream(stdout, answer))
        return exit_code::success;
    write_line_to_stream(stderr, "pruneway: standard output: " + file_error_text(errno));
    return exit_code::failure;
}

// The answer to --help, --version or a usage error, or the status of an apply or undo of a prune
// plan; nothing when the line asks for a run of the conversion.
std::optional<int> answer_command_line(const PrunewayCommandLine& line)
{
    switch (line.request) {
    case ProgramRequest::help:
        return answer_on_standard_output(pruneway_help_text());
    case ProgramRequest::version:
        return answer_on_standard_output("pruneway " + std::string(project_version) + "\n");
    case ProgramRequest::usage_error:
        return refuse_usage(line.usage_problem, line.usage_of);
    case ProgramRequest::apply_plan:
        return apply_prune_plan(line.apply);
    case ProgramRequest::undo_plan:
        return undo_prune_journal(line.undo_journal);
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
    write_line_to_stream(stderr, "pruneway: " + lock_refusal_line(lock));
    return true;
}

// The batch run, its listing list read from the working directory before anything there is
// touched, under the directory's lock.
int run_batch_under_lock(const BatchOptions& batch)
{
    BatchRunOptions run = batch_run_options(batch);
    if (!run.usage_problem.empty())
        return refuse_usage(run.usage_problem);
    // Held to the end; the dupe finder that the run starts runs under it.
    DirectoryLock lock(lock_file_name);
    if (refused_by_lock(lock))
        return exit_code::failure;
    report_oversized_writes_as_errors();
    return run_batch(batch, run);
}

// The text screen lives in shared memory, so that the dupe finder writes into it too.
TextScreen& program_screen()
{
    if (TextScreen* shared = create_shared_screen())
        return *shared;
    static TextScreen private_screen;
    return private_screen;
}

// The summary on the operator's screen, or the screen as it stood with the reason of its
// failure below it.
void leave_terminal(RunEnd end, const Console& console, const RunState& state)
{
    if (end == RunEnd::normal) {
        SummaryRows rows = summary_rows(console, state);
        end_terminal_showing_rows(rows.first_row, rows.last_row);
        return;
    }
    end_terminal_showing_rows(1, screen_rows);
    if (!state.failure_reason.empty())
        write_line_to_stream(stderr, "pruneway: " + state.failure_reason);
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
        write_line_to_stream(stderr, "Run pruneway --batch for a run without a colour screen.");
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
