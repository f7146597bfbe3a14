#include "frontend/driver/main_driver.h"

#include "frontend/driver/dupe_finder_handoff.h"
#include "frontend/driver/error_handler.h"
#include "frontend/driver/run_options.h"
#include "frontend/driver/setup_questions.h"
#include "frontend/listings/line_parser.h"
#include "frontend/listings/listing_reader.h"
#include "frontend/listings/table_writer.h"
#include "frontend/run_error.h"
#include "frontend/ui/alarm.h"
#include "frontend/ui/screen_effects.h"
#include "frontend/ui/text_window.h"
#include "frontend/ui/title.h"
#include "frontend/ui/work_box.h"
#include "platform/files.h"

#include <cctype>
#include <cerrno>
#include <string>

namespace {

// Ten records are too few; the finder starts from eleven.
constexpr int fewest_records_for_finder = 11;
constexpr int finished_mark_column = 35;

void show_opening(Console& console)
{
    set_colours(console, 15, 1);
    striped_wipe(console, name_pattern_image());
    wait_seconds(console.clock, 1);
    show_title(console);
    wait_seconds(console.clock, 1.5);
    draw_work_box(console, BoxColours::blue);
    set_question_window(console);
}

// The directory range, asked again after a number that does not fit.
RangeOutcome ask_range_until_counted(Console& console, RunState& state, RunOptions& options)
{
    for (;;) {
        try {
            return ask_directory_range(console, options);
        } catch (const RunError& error) {
            if (after_error(error.number) != AfterError::ask_range_again)
                throw;
            handle_run_error(console, state, error);
        }
    }
}

void choose_one_file(Console& console, RunOptions& options)
{
    options.listing_list = {ask_listing_file_name(console)};
    options.listing_count = 1;
}

void choose_names_mode(RunOptions& options)
{
    options.naming_mode = NamingMode::names;
    options.listing_list = scan_names_mode_listings();
    options.listing_count = static_cast<std::int16_t>(options.listing_list.size());
}

// The dupe finder on the table of an earlier run; the program then ends on the bottom row.
void run_dupe_finder_alone(Console& console, RunState& state)
{
    state.finder = hand_off_to_dupe_finder(console);
    set_full_screen_window(console);
    locate(console, screen_rows, 1);
}

// Asks the setup questions; false when the dupe finder ran alone and the program ends.
bool ask_setup_questions(Console& console, RunState& state, RunOptions& options)
{
    options = RunOptions{};
    char naming_answer = ask_naming_mode(console);
    if (naming_answer == 'D') {
        if (ask_range_until_counted(console, state, options) == RangeOutcome::dupe_finder_alone) {
            run_dupe_finder_alone(console, state);
            return false;
        }
    } else if (naming_answer == '1') {
        options.naming_mode = NamingMode::one_file;
        choose_one_file(console, options);
    } else {
        choose_names_mode(options);
    }
    ask_header_layout(console, options.header_layout);
    options.delete_answer = ask_delete_listings(console);
    for (int i = 0; i < 3; ++i)
        print_line_break(console);
    print_text(console, "Remember - patience is a virtue");
    for (int i = 0; i < 3; ++i)
        print_line_break(console);
    wait_seconds(console.clock, 0.5);
    return true;
}

bool deletes_listings(const RunOptions& options)
{
    return std::toupper(static_cast<unsigned char>(options.delete_answer)) == 'Y';
}

// Writes the records of a listing out; they are put on the disk before a listing is deleted.
void secure_records(const RunOptions& options, TableWriter& writer)
{
    if (deletes_listings(options))
        make_table_durable(writer);
    else
        write_out_table(writer);
}

// A listing that has gone is not found; one that stays names the system's reason.
void delete_listing(std::string_view name)
{
    std::string disk_name = find_plain_file(name).value_or(std::string(name));
    if (delete_file(disk_name))
        return;
    int reason = last_file_error();
    if (reason == ENOENT)
        raise_run_error(error_number::file_not_found);
    raise_file_error(error_number::listing_not_deleted, disk_name, reason);
}

void close_out_listing(Console& console, const RunOptions& options, const RunState& state,
                       int progress_row)
{
    locate(console, progress_row, finished_mark_column);
    print_text(console, "FINISHED      ");
    print_line_break(console);
    if (deletes_listings(options))
        delete_listing(listing_file_name(state.current_listing_name));
}

// Converts entry k of the listing list.
void convert_listing(Console& console, const RunOptions& options, RunState& state,
                     TableWriter& writer, int k)
{
    Listing listing = open_listing(state.current_listing_name);
    CurrentDirectory directory =
        read_directory_header(listing, options.header_layout, state.current_entry_number);
    state.directory_names[k - 1] = directory.name;
    ListingProgress progress;
    try {
        convert_lines(console, listing, options.naming_mode, options.header_layout,
                      state.current_entry_number, directory, writer, progress);
    } catch (const RunError&) {
        state.format_error = state.format_error || progress.format_error;
        throw;
    }
    state.format_error = state.format_error || progress.format_error;
    secure_records(options, writer);
    close_out_listing(console, options, state, progress.progress_row);
}

void convert_listings(Console& console, const RunOptions& options, RunState& state,
                      TableWriter& writer)
{
    for (int k = 1; k <= options.listing_count; ++k) {
        state.current_entry_number = entry_number(options, k);
        state.current_listing_name = options.listing_list[static_cast<std::size_t>(k - 1)];
        try {
            convert_listing(console, options, state, writer, k);
        } catch (const RunError& error) {
            if (after_error(error.number) != AfterError::next_listing)
                throw;
            handle_run_error(console, state, error);
            secure_records(options, writer);
        }
    }
}

void run_conversion(Console& console, const RunOptions& options, RunState& state)
{
    if (options.listing_count < 1)
        raise_run_error(error_number::subscript_out_of_range);
    state.directory_names.assign(static_cast<std::size_t>(options.listing_count), {});
    set_full_screen_window(console);
    draw_work_box(console, BoxColours::red);
    set_question_window(console);
    TableWriter writer = create_table();
    convert_listings(console, options, state, writer);
    print_line_break(console);
    print_text(console, "        That's all!!!");
    print_line_break(console);
    finish_table(writer);
    state.record_count = writer.record_count;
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
        print_text(console, "Few records processed - finder not run.");
        print_line_break(console);
    }
    wait_seconds_or_key(console.clock, console.keyboard, 5);
}

void print_format_error_lines(Console& console)
{
    play_alarm(console.speaker);
    print_line_break(console);
    print_text(console, "Files were encountered which were not of the correct format.");
    print_line_break(console);
    print_text(console, "To process NAMES, this directory must be clear of unrelated files.");
    print_line_break(console);
}

void show_closing(Console& console, RunState& state)
{
    set_full_screen_window(console);
    closing_dissolve(console, state.saved_screen);
    locate(console, state.start_row, 1);
    print_number(console, state.record_count);
    print_text(console, "file descriptions processed to BBS_dirs.dbf.");
    locate(console, state.start_row + 1, 1);
    if (state.finder.outcome == FinderOutcome::failed) {
        print_text(console, "Dupe finder failed - BBS_DIRS.DUP not written.");
    } else {
        print_number(console, state.group_count);
        print_text(console, "dupe groups noted.");
    }
    if (state.format_error)
        print_format_error_lines(console);
    for (int i = 0; i < 10; ++i)
        if (key_waiting(console.keyboard))
            read_key(console.keyboard);
}

RunEnd end_for_error(int number)
{
    return number == error_number::disk_full ? RunEnd::disk_full : RunEnd::unidentified_error;
}

} // namespace

RunEnd run_front_end(Console& console, RunState& state, int start_row)
{
    state.start_row = start_row > 24 ? 24 : start_row;
    state.saved_screen = save_screen(console);
    try {
        show_opening(console);
        RunOptions options;
        if (!ask_setup_questions(console, state, options))
            return interrupted(state) ? RunEnd::interrupted : RunEnd::dupe_finder_alone;
        run_conversion(console, options, state);
        run_dupe_finder(console, state);
        if (interrupted(state))
            return RunEnd::interrupted;
        show_closing(console, state);
        return RunEnd::normal;
    } catch (const RunError& error) {
        handle_run_error(console, state, error);
        return end_for_error(error.number);
    }
}

int exit_status(RunEnd end, const RunState& state)
{
    bool ended_well = end == RunEnd::normal || end == RunEnd::dupe_finder_alone;
    return ended_well && state.finder.outcome != FinderOutcome::failed ? 0 : 1;
}

SummaryRows summary_rows(const Console& console, const RunState& state)
{
    // After the format-error lines the cursor stands on the row below them.
    int last_row = console.screen.cursor_row - (state.format_error ? 1 : 0);
    int first_row = last_row - (state.format_error ? 3 : 1);
    return {first_row < 1 ? 1 : first_row, last_row};
}
