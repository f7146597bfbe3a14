/*
 * Turns a run error into lines on the console and an answer to what happens next. The handler
 * picks the text by the error's number, some texts naming the listing and others the file held in
 * the error, and then after_error gives the result from the number alone. The print zone helper
 * lines up text in columns of fixed width.
 */
#include "frontend/driver/error_handler.h"

#include "frontend/driver/run_texts.h"
#include "frontend/ui/text_window.h"
#include "platform/files.h"

#include <string>

namespace {

constexpr int print_zone_width = 14;
constexpr int last_print_zone_column = 66;

void report_missing_listing(Console& console, const ListingEntry& listing)
{
    print_number(console, listing.entry_number);
    advance_to_next_print_zone(console);
    print_text(console, "  not found");
    print_line_break(console);
}

void report_overlong_line(Console& console, const ListingEntry& listing)
{
    print_text(console, run_text::read_errors_before_name);
    print_text(console, listing.name);
    print_text(console, run_text::read_errors_after_name);
    print_line_break(console);
}

void report_undeleted_listing(Console& console, const RunError& error)
{
    // The error may carry no file name; the line then starts with the fixed text.
    print_text(console, error.file_name.value_or(""));
    print_text(console, run_text::not_deleted_after_name);
    print_text(console, file_error_text(error.system_error));
    print_line_break(console);
}

void report_changed_listing(Console& console, const RunError& error)
{
    print_text(console, error.file_name.value_or(""));
    print_text(console, run_text::changed_after_name);
    print_line_break(console);
}

void report_disk_full(Console& console)
{
    // Ends whatever line is being shown, so the message starts on a row of its own.
    print_line_break(console);
    print_text(console, run_text::disk_full);
    print_line_break(console);
}

void report_unidentified_error(Console& console, const RunError& error)
{
    print_text(console, run_text::unidentified_error);
    print_line_break(console);
    print_number(console, error.number);
    print_line_break(console);
    if (error.file_name) {
        print_text(console, failed_file_text(error));
        print_line_break(console);
    }
}

} // namespace

AfterError handle_run_error(Console& console, const RunError& error, const ListingEntry& listing)
{
    switch (error.number) {
    case error_number::file_not_found:
        report_missing_listing(console, listing);
        break;
    case error_number::input_past_end:
        // Prints nothing, yet the number still goes to after_error below.
        break;
    case error_number::string_too_long:
        report_overlong_line(console, listing);
        break;
    case error_number::listing_not_deleted:
        report_undeleted_listing(console, error);
        break;
    case error_number::listing_changed:
        report_changed_listing(console, error);
        break;
    case error_number::disk_full:
        report_disk_full(console);
        break;
    case error_number::overflow:
        print_text(console, "Can't you count?????");
        print_line_break(console);
        break;
    // Any number without a case above is shown as a bare number, with the file's text when the
    // error names one.
    default:
        report_unidentified_error(console, error);
        break;
    }
    return after_error(error.number);
}

void advance_to_next_print_zone(Console& console)
{
    int column = console.screen.cursor_column;
    // Zones start at columns 1, 15, 29, 43 and 57. From column 5 the next is 0 + 14 + 1 = 15, ten
    // blanks on; from column 15, itself a zone start, it is 29.
    int next_zone = (column - 1) / print_zone_width * print_zone_width + print_zone_width + 1;
    // From column 57 on the next zone would be 71, past the limit of 66, so the text goes on in a
    // new line.
    if (next_zone > last_print_zone_column)
        print_line_break(console);
    else
        print_text(console, std::string(static_cast<std::size_t>(next_zone - column), ' '));
}
