#include "frontend/driver/batch_finder.h"

#include "frontend/driver/dupe_finder_handoff.h"
#include "frontend/driver/run_texts.h"
#include "platform/code_page_437.h"
#include "platform/shared_screen.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The listing directory's copy when it holds one; else the one installed beside pruneway.
std::optional<ReadyFinder> ready_finder(const BatchOutput& output)
{
    FinderReadiness readiness = find_dupe_finder();
    if (readiness.finder)
        return readiness.finder;
    std::string reason = readiness.missing_reason;
    if (!readiness.installed_missing_reason.empty())
        reason += " " + readiness.installed_missing_reason;
    write_message(output, reason);
    write_message(output, run_text::finder_not_prepared);
    return std::nullopt;
}

// A screen for the finder to write into, blank, with the cursor below the status row so that
// the lines it writes at the cursor come after its status text.
TextScreen* blank_shared_screen()
{
    TextScreen* screen = create_shared_screen();
    if (screen == nullptr)
        return nullptr;
    fill_with_blanks(*screen);
    screen->cursor_row = status_position.row;
    screen->cursor_column = 1;
    return screen;
}

// Every row that the finder wrote on its screen, in UTF-8.
std::vector<std::string> finder_screen_lines(const TextScreen& screen)
{
    std::vector<std::string> lines;
    for (int row = 1; row <= screen_rows; ++row) {
        std::string text;
        for (int column = 1; column <= screen_columns; ++column)
            text.push_back(static_cast<char>(character_at(screen, row, column)));
        std::size_t first = text.find_first_not_of(' ');
        if (first != std::string::npos)
            lines.push_back(
                glyphs_in_utf8(text.substr(first, text.find_last_not_of(' ') + 1 - first)));
    }
    return lines;
}

void report_failure(const BatchOutput& output, const ChildEnd& end, const TextScreen& screen)
{
    for (const std::string& line : finder_screen_lines(screen))
        write_message(output, "dupe finder: " + line);
    if (end.ending_signal != 0)
        write_message(output, "the dupe finder was ended by signal " +
                                  std::to_string(end.ending_signal) + " (" +
                                  strsignal(end.ending_signal) + ")");
    else
        write_message(output,
                      "the dupe finder ended with status " + std::to_string(end.exit_status));
}

BatchFinderOutcome outcome_of(const ChildEnd& end, const BatchFinderRun& run)
{
    if (end.interrupting_signal != 0)
        return BatchFinderOutcome::interrupted;
    if (end.ending_signal != 0)
        return BatchFinderOutcome::failed;
    if (end.exit_status == exit_code::export_failed)
        return BatchFinderOutcome::export_failed;
    if (end.exit_status != exit_code::success)
        return BatchFinderOutcome::failed;
    if (run.status_text != std::to_string(run.group_count) + std::string(group_count_ending))
        return BatchFinderOutcome::refused;
    return BatchFinderOutcome::report_written;
}

void report_outcome(const BatchOutput& output, const BatchFinderRun& run, const ChildEnd& end,
                    const TextScreen& screen)
{
    switch (run.outcome) {
    case BatchFinderOutcome::failed:
        report_failure(output, end, screen);
        break;
    case BatchFinderOutcome::export_failed:
        write_message(output, std::string(report_file_name) +
                                  " is written, but not every export of the dupe groups");
        break;
    case BatchFinderOutcome::refused:
        write_message(output, "the dupe finder wrote no report: " + run.status_text);
        break;
    default:
        break;
    }
}

} // namespace

BatchFinderRun run_batch_finder(const BatchOptions& options, const BatchOutput& output)
{
    BatchFinderRun run;
    TextScreen* screen = blank_shared_screen();
    if (screen == nullptr) {
        write_message(output, "the dupe finder cannot be given a screen: " +
                                  std::string(std::strerror(errno)));
        return run;
    }
    std::optional<ReadyFinder> finder = ready_finder(output);
    if (!finder)
        return run;
    ChildEnd end = run_ready_finder(*finder, options.finder_choice, *screen,
                                    export_arguments(options.exports));
    std::string unchanged_line = store_back_finder(*finder, end).unchanged_line;
    if (!unchanged_line.empty())
        write_message(output, unchanged_line);
    run.group_count = read_back_group_count(*screen);
    run.status_text = glyphs_in_utf8(read_back_status_text(*screen));
    run.interrupting_signal = end.interrupting_signal;
    run.outcome = outcome_of(end, run);
    report_outcome(output, run, end, *screen);
    return run;
}

bool report_written(const BatchFinderRun& run)
{
    return run.outcome == BatchFinderOutcome::report_written ||
           run.outcome == BatchFinderOutcome::export_failed;
}
