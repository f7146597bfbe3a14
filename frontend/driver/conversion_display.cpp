/*
 * Shows the conversion of listings as callbacks that the listing loop calls through the sink.
 * Reading a header prints the progress line and stores its row in the display; the section, error
 * and finish marks are then placed by that stored row, so the header has to come first. A failed
 * listing goes to the error handler instead.
 */
#include "frontend/driver/conversion_display.h"

#include "frontend/driver/error_handler.h"
#include "frontend/ui/text_window.h"

#include <string>

namespace {

// Where the size figure of the progress line begins, counted on the whole screen.
constexpr int size_figure_screen_column = 46;
constexpr int errors_mark_column = 20;
constexpr int finished_mark_column = 35;
constexpr std::size_t shown_name_length = 25;

// The directory, then the listing's size in kilobytes at window column 35; the listing's
// marks follow in yellow on red.
void print_progress_line(ConversionDisplay& display, const CurrentDirectory& directory,
                         std::uint32_t size_bytes)
{
    Console& console = display.console;
    set_colours(console, colour::white, colour::red);
    print_number(console, directory.number);
    print_text(console, directory.name);
    // Pads with blanks up to the size figure; a name that already reaches screen column 46 gets
    // none.
    while (console.screen.cursor_column < size_figure_screen_column)
        print_text(console, " ");
    set_colours(console, colour::blue, colour::light_grey);
    // Whole kilobytes, rounded down: 2047 bytes show as 1, and fewer than 1024 as 0.
    print_number(console, size_bytes / 1024);
    print_text(console, "k");
    // The later marks set no colours of their own, so they rely on this pair staying in force.
    set_colours(console, colour::yellow, colour::red);
    display.progress_row = window_row(console);
}

// Shows the directory of a new section in place of the progress line's directory.
void show_section(ConversionDisplay& display, const CurrentDirectory& directory)
{
    Console& console = display.console;
    locate(console, display.progress_row, 1);
    print_number(console, directory.number);
    std::string name = directory.name.substr(0, shown_name_length);
    // Cut or padded to exactly 25 characters, so a short name also covers the rest of a longer one
    // before it.
    name.resize(shown_name_length, ' ');
    print_text(console, name);
    print_line_break(console);
}

void mark_errors(ConversionDisplay& display)
{
    locate(display.console, display.progress_row, errors_mark_column);
    print_text(display.console, "Errors");
}

void mark_finished(ConversionDisplay& display)
{
    locate(display.console, display.progress_row, finished_mark_column);
    print_text(display.console, "FINISHED      ");
    print_line_break(display.console);
}

} // namespace

ListingLoopSink display_sink(ConversionDisplay& display)
{
    ListingLoopSink sink;
    sink.progress.header_read = [&display](const CurrentDirectory& directory,
                                           std::uint32_t size_bytes) {
        print_progress_line(display, directory, size_bytes);
    };
    sink.progress.section_started = [&display](const CurrentDirectory& directory) {
        show_section(display, directory);
    };
    sink.progress.malformed_record = [&display] { mark_errors(display); };
    sink.listing_finished = [&display](const ListingEntry&) { mark_finished(display); };
    sink.listing_failed = [&display](const ListingEntry& entry, const RunError& error) {
        // The returned AfterError is not used here; this callback only shows the error.
        handle_run_error(display.console, error, entry);
    };
    return sink;
}
