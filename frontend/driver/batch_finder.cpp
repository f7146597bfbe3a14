/*
 * Runs the dupe finder against a shared screen and puts what went wrong into message lines. The
 * screen is made first, then the finder is looked up, run and finished, and only then is the
 * verdict reported, since it is drawn from both the child's end and the screen. The screen's text
 * is quoted only for a finder that failed or was ended by a signal.
 */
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
    // A finder that is ready ends the search here. Otherwise the reasons for the stored copy and,
    // if given, the installed one are joined into one message.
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
    // The cursor is set after the blanks are filled in, and before the finder starts.
    screen->cursor_row = status_position.row;
    screen->cursor_column = 1;
    return screen;
}

// Every row that the finder wrote on its screen, in UTF-8.
std::vector<std::string> finder_screen_lines(const TextScreen& screen)
{
    // The screen holds one PC byte for each cell, so a row is trimmed as bytes and turned into
    // UTF-8 afterwards, when a glyph may take several bytes.
    std::vector<std::string> lines;
    for (int row = 1; row <= screen_rows; ++row) {
        std::string text;
        for (int column = 1; column <= screen_columns; ++column)
            text.push_back(static_cast<char>(character_at(screen, row, column)));
        // A blank row has no such position and is skipped. In "  12 groups " the first is 2 and
        // the last 10, so 10 + 1 - 2 = 9 characters are kept.
        std::size_t first = text.find_first_not_of(' ');
        if (first != std::string::npos)
            lines.push_back(
                glyphs_in_utf8(text.substr(first, text.find_last_not_of(' ') + 1 - first)));
    }
    return lines;
}

// What the finder left on its screen, then how it ended.
void report_failure(const BatchOutput& output, const TextScreen& screen,
                    const std::string& how_it_ended)
{
    for (const std::string& line : finder_screen_lines(screen))
        write_message(output, "dupe finder: " + line);
    write_message(output, how_it_ended);
}

// Adds the messages that an ending calls for. The cases are listed without a default, so that an
// ending added to the enumeration can be noticed by a compiler warning here.
void report_verdict(const BatchOutput& output, const FinderVerdict& verdict, const ChildEnd& end,
                    const TextScreen& screen)
{
    switch (verdict.ending) {
    case FinderEnding::failed:
        // The exit status and the signal number come from the child's end, each read only under
        // the ending that it belongs to.
        report_failure(output, screen,
                       "the dupe finder ended with status " + std::to_string(end.exit_status));
        break;
    case FinderEnding::ended_by_signal:
        report_failure(output, screen,
                       "the dupe finder was ended by signal " + std::to_string(end.ending_signal) +
                           " (" + strsignal(end.ending_signal) + ")");
        break;
    case FinderEnding::counted_without_every_export:
        write_message(output, std::string(report_file_name) +
                                  " is written, but not every export of the dupe groups");
        break;
    case FinderEnding::refused:
        write_message(output, "the dupe finder wrote no report: " + verdict.status_text);
        break;
    case FinderEnding::counted:
    // Nothing is said here for these endings; run_batch ends the program by the signal of an
    // interrupted one.
    case FinderEnding::could_not_start:
    case FinderEnding::interrupted:
        break;
    }
}

} // namespace

FinderVerdict run_batch_finder(const BatchOptions& options, const BatchOutput& output)
{
    TextScreen* screen = blank_shared_screen();
    if (screen == nullptr) {
        write_message(output, "the dupe finder cannot be given a screen: " +
                                  std::string(std::strerror(errno)));
        // The verdict with its default values stands for a finder that did not run. The finder has
        // not been looked up yet, so there is nothing to put back.
        return {};
    }
    std::optional<ReadyFinder> finder = ready_finder(output);
    if (!finder)
        return {};
    ChildEnd end = run_ready_finder(*finder, options.finder_choice, *screen,
                                    export_arguments(options.exports));
    // Has to follow the run, whatever its end: it tidies up after the finder and reads the group
    // count and status text from the screen.
    FinderVerdict verdict = finish_finder_run(*finder, end, *screen);
    // Written before the report on the verdict, and whatever the ending was.
    if (!verdict.unchanged_line.empty())
        write_message(output, verdict.unchanged_line);
    report_verdict(output, verdict, end, *screen);
    return verdict;
}
