#include "frontend/driver/error_handler.h"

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
    print_text(console, "READ ERRORS in ");
    print_text(console, listing.name);
    print_text(console, "  not a valid DIR");
    print_line_break(console);
}

// The file of a failed file operation and the system's words for why, e.g.
// "DIR3: Permission denied".
std::string failed_file_text(const RunError& error)
{
    return error.file_name.value_or("") + ": " + file_error_text(error.system_error);
}

void report_undeleted_listing(Console& console, const RunError& error)
{
    print_text(console, error.file_name.value_or(""));
    print_text(console, "  not deleted - ");
    print_text(console, file_error_text(error.system_error));
    print_line_break(console);
}

void report_disk_full(Console& console)
{
    print_line_break(console);
    print_text(console, "Disk full... Cannot continue");
    print_line_break(console);
}

void report_unidentified_error(Console& console, const RunError& error)
{
    print_text(console, "     Unidentified Error...Quitting");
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
        break;
    case error_number::string_too_long:
        report_overlong_line(console, listing);
        break;
    case error_number::listing_not_deleted:
        report_undeleted_listing(console, error);
        break;
    case error_number::disk_full:
        report_disk_full(console);
        break;
    case error_number::overflow:
        print_text(console, "Can't you count?????");
        print_line_break(console);
        break;
    default:
        report_unidentified_error(console, error);
        break;
    }
    return after_error(error.number);
}

void advance_to_next_print_zone(Console& console)
{
    int column = console.screen.cursor_column;
    int next_zone = (column - 1) / print_zone_width * print_zone_width + print_zone_width + 1;
    if (next_zone > last_print_zone_column)
        print_line_break(console);
    else
        print_text(console, std::string(static_cast<std::size_t>(next_zone - column), ' '));
}
