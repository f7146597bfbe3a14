#include "frontend/driver/main_driver.h"

#include "frontend/driver/conversion_display.h"
#include "frontend/driver/dupe_finder_handoff.h"
#include "frontend/driver/error_handler.h"
#include "frontend/driver/finder_verdict.h"
#include "frontend/driver/listing_loop.h"
#include "frontend/driver/run_options.h"
#include "frontend/driver/run_texts.h"
#include "frontend/driver/setup_questions.h"
#include "frontend/listings/listing_reader.h"
#include "frontend/listings/table_writer.h"
#include "frontend/run_error.h"
#include "frontend/ui/alarm.h"
#include "frontend/ui/screen_effects.h"
#include "frontend/ui/text_window.h"
#include "frontend/ui/title.h"
#include "frontend/ui/work_box.h"

#include <optional>

namespace {

// The operator has this long to read the last lines before the hand-off goes on.
constexpr double pause_before_handoff_seconds = 2;

void show_opening(Console& console)
{
    set_colours(console, colour::white, colour::blue);
    striped_wipe(console, name_pattern_image());
    wait_seconds(console.clock, 1);
    show_title(console);
    wait_seconds(console.clock, 1.5);
    draw_work_box(console, BoxColours::blue);
    set_question_window(console);
}

// The directory range, asked again after a number that does not fit.
RangeOutcome ask_range_until_counted(Console& console, RunOptions& options)
{
    for (;;) {
        try {
            return ask_directory_range(console, options);
        } catch (const RunError& error) {
            if (after_error(error.number) != AfterError::ask_range_again)
                throw;
            handle_run_error(console, error);
        }
    }
}

// The dupe finder on the table of an earlier run; the program then ends on the bottom row.
void run_dupe_finder_alone(Console& console, RunState& state)
{
    state.finder = hand_off_to_dupe_finder(console);
    set_full_screen_window(console);
    locate(console, screen_rows, 1);
}

// Fills the listing list by the naming mode; false when the operator asked for the dupe
// finder alone instead.
bool choose_listings(Console& console, RunOptions& options)
{
    switch (options.naming_mode) {
    case NamingMode::dir_numbers:
        return ask_range_until_counted(console, options) == RangeOutcome::listings_chosen;
    case NamingMode::one_file:
        options.listing_list = {ask_listing_file_name(console)};
        return true;
    case NamingMode::names:
        options.listing_list = scan_names_mode_listings();
        return true;
    }
    return true;
}

// The answers of the setup questions; none when the operator asked for the dupe finder alone.
std::optional<RunOptions> ask_setup_questions(Console& console)
{
    RunOptions options;
    options.naming_mode = ask_naming_mode(console);
    if (!choose_listings(console, options))
        return std::nullopt;
    options.header_layout = ask_header_layout(console);
    options.delete_listings = ask_delete_listings(console);
    for (int i = 0; i < 3; ++i)
        print_line_break(console);
    print_text(console, "Remember - patience is a virtue");
    for (int i = 0; i < 3; ++i)
        print_line_break(console);
    wait_seconds(console.clock, 0.5);
    return options;
}

// Converts the listings in the red box; the run-time error that ended the run there, if any.
std::optional<RunError> run_conversion(Console& console, const RunOptions& options, RunState& state)
{
    // No listing at all is an unidentified error (subscript out of range), and the table
    // of an earlier run stays untouched.
    if (options.listing_list.empty())
        raise_run_error(error_number::subscript_out_of_range);
    set_full_screen_window(console);
    draw_work_box(console, BoxColours::red);
    set_question_window(console);
    TableWriter writer = create_table();
    ConversionDisplay display{console};
    ListingLoopOutcome outcome = convert_listing_list(options, writer, display_sink(display));
    if (outcome.ending_error)
        return outcome.ending_error;
    state.format_error = outcome.format_error;
    print_line_break(console);
    print_text(console, "        That's all!!!");
    print_line_break(console);
    finish_table(writer);
    state.record_count = writer.record_count;
    return std::nullopt;
}

bool interrupted(const RunState& state)
{
    return state.finder.outcome == FinderOutcome::interrupted;
}

void run_dupe_finder(Console& console, RunState& state)
{
    discard_pending_keys(console.keyboard);
    if (state.record_count >= fewest_records_for_finder) {
        state.finder = hand_off_to_dupe_finder(console);
        if (interrupted(state))
            return;
        state.group_count = read_back_group_count(console.screen);
    } else {
        print_text(console, run_text::finder_not_run);
        print_line_break(console);
    }
    wait_seconds_or_key(console.clock, console.keyboard, 5);
}

void print_format_error_lines(Console& console)
{
    play_alarm(console.speaker);
    print_line_break(console);
    print_text(console, run_text::format_error_first);
    print_line_break(console);
    print_text(console, run_text::format_error_second);
    print_line_break(console);
}

void show_closing(Console& console, RunState& state)
{
    set_full_screen_window(console);
    closing_dissolve(console, state.saved_screen);
    locate(console, state.start_row, 1);
    print_number(console, state.record_count);
    print_text(console, run_text::records_processed);
    locate(console, state.start_row + 1, 1);
    if (state.finder.outcome == FinderOutcome::failed) {
        print_text(console, run_text::finder_failed);
    } else {
        print_number(console, state.group_count);
        print_text(console, run_text::groups_noted);
    }
    if (state.format_error)
        print_format_error_lines(console);
    for (int i = 0; i < 10; ++i)
        if (key_waiting(console.keyboard))
            read_key(console.keyboard);
}

void report_finder_not_prepared(Console& console, std::string_view reason)
{
    print_text(console, reason);
    print_line_break(console);
    print_text(console, run_text::finder_not_prepared);
    print_line_break(console);
}

void print_line_if_any(Console& console, std::string_view line)
{
    if (line.empty())
        return;
    print_text(console, line);
    print_line_break(console);
}

// The screen's run asks for no export, so every status but 0 is a failed finder; its refusals
// end with 0 and keep the summary's count.
FinderRun finder_run_of(const FinderVerdict& verdict)
{
    switch (verdict.ending) {
    case FinderEnding::counted:
    case FinderEnding::refused:
        return {FinderOutcome::succeeded};
    case FinderEnding::interrupted:
        return {FinderOutcome::interrupted, verdict.interrupting_signal};
    case FinderEnding::counted_without_every_export:
    case FinderEnding::failed:
    case FinderEnding::ended_by_signal:
    case FinderEnding::could_not_start:
        break;
    }
    return {FinderOutcome::failed};
}

// The error handler's lines for an error that ends the run, and the end it makes.
RunEnd end_by_error(Console& console, RunState& state, const RunError& error)
{
    handle_run_error(console, error);
    if (error.number != error_number::disk_full)
        return RunEnd::unidentified_error;
    if (error.file_name)
        state.failure_reason = failed_file_text(error);
    return RunEnd::disk_full;
}

} // namespace

RunEnd run_front_end(Console& console, RunState& state, int start_row)
{
    state.start_row = start_row > 24 ? 24 : start_row;
    state.saved_screen = save_screen(console);
    try {
        show_opening(console);
        std::optional<RunOptions> options = ask_setup_questions(console);
        if (!options) {
            run_dupe_finder_alone(console, state);
            return interrupted(state) ? RunEnd::interrupted : RunEnd::dupe_finder_alone;
        }
        if (std::optional<RunError> ending_error = run_conversion(console, *options, state))
            return end_by_error(console, state, *ending_error);
        run_dupe_finder(console, state);
        if (interrupted(state))
            return RunEnd::interrupted;
        show_closing(console, state);
        return RunEnd::normal;
    } catch (const RunError& error) {
        return end_by_error(console, state, error);
    }
}

int exit_status(RunEnd end, const RunState& state)
{
    bool ended_well = end == RunEnd::normal || end == RunEnd::dupe_finder_alone;
    return ended_well && state.finder.outcome != FinderOutcome::failed ? exit_code::success
                                                                       : exit_code::failure;
}

FinderRun hand_off_to_dupe_finder(Console& console)
{
    wait_seconds(console.clock, pause_before_handoff_seconds);
    print_line_break(console);
    print_line_break(console);
    FinderReadiness readiness = find_dupe_finder();
    if (!readiness.finder) {
        report_finder_not_prepared(console, readiness.missing_reason);
        // No finder ran, so no report of this run was written.
        FinderRun not_started;
        not_started.outcome = FinderOutcome::failed;
        return not_started;
    }
    if (ask_run_dupe_finder(console) == RunDupeFinder::no)
        return {};
    FinderChoice choice = ask_finder_options(console);
    // The finder writes into the blue box; afterwards any message goes inside the box.
    set_full_screen_window(console);
    draw_work_box(console, BoxColours::blue);
    ChildEnd end = run_ready_finder(*readiness.finder, choice, console.screen);
    set_question_window(console);
    FinderVerdict verdict = finish_finder_run(*readiness.finder, end, console.screen);
    print_line_if_any(console, verdict.unchanged_line);
    return finder_run_of(verdict);
}

SummaryRows summary_rows(const Console& console, const RunState& state)
{
    // After the format-error lines the cursor stands on the row below them.
    int last_row = console.screen.cursor_row - (state.format_error ? 1 : 0);
    int first_row = last_row - (state.format_error ? 3 : 1);
    return {first_row < 1 ? 1 : first_row, last_row};
}
