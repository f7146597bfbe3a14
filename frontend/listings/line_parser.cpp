#include "frontend/listings/line_parser.h"

#include "frontend/ui/text_window.h"

#include <algorithm>

namespace {

// Where the size figure of the progress line begins, counted on the whole screen.
constexpr int size_figure_screen_column = 46;
constexpr int errors_mark_column = 20;
constexpr std::size_t shown_name_length = 25;

enum class LineKind { skipped, section_start, entry };

// The characters of a line in columns first to last (counted from 1), fewer or none when the
// line ends sooner.
std::string_view columns(std::string_view line, std::size_t first, std::size_t last)
{
    if (first > line.size())
        return {};
    return line.substr(first - 1, last - first + 1);
}

// The text cut to width and filled on the right with blanks.
std::string fitted(std::string_view text, std::size_t width)
{
    std::string field(text.substr(0, width));
    field.resize(width, ' ');
    return field;
}

// "19", year, month, day of a MM-DD-YY date field; a date whose first character is above "3"
// is no date.
std::string file_date_text(std::string_view date_field)
{
    if (!date_field.empty() && static_cast<unsigned char>(date_field.front()) > '3')
        date_field = "00/00/00";
    std::string date = "19";
    date.append(date_field.substr(date_field.size() - std::min<std::size_t>(date_field.size(), 2)));
    date.append(date_field.substr(0, 2));
    date.append(columns(date_field, 4, 5));
    return date;
}

LineKind line_kind(std::string_view line, NamingMode naming_mode)
{
    if (!line.empty() && (static_cast<unsigned char>(line.front()) > 126 || line.front() == ' '))
        return LineKind::skipped;
    if (line.empty() && naming_mode == NamingMode::one_file)
        return LineKind::section_start;
    return LineKind::entry;
}

void print_progress_line(Console& console, const Listing& listing,
                         const CurrentDirectory& directory, ListingProgress& progress)
{
    set_colours(console, 15, 4);
    print_number(console, directory.number);
    print_text(console, directory.name);
    while (console.screen.cursor_column < size_figure_screen_column)
        print_text(console, " ");
    set_colours(console, 1, 7);
    print_number(console, listing_size(listing) / 1024);
    print_text(console, "k");
    set_colours(console, 14, 4);
    progress.progress_row = window_row(console);
}

// Shows the directory of a new section in place of the progress line's directory.
void show_section(Console& console, const CurrentDirectory& directory,
                  const ListingProgress& progress)
{
    locate(console, progress.progress_row, 1);
    print_number(console, directory.number);
    print_text(console, fitted(directory.name, shown_name_length));
    print_line_break(console);
}

void append_entry(Console& console, std::string_view line, const CurrentDirectory& directory,
                  TableWriter& writer, ListingProgress& progress)
{
    if (!append_record(writer, parse_entry_line(line, directory)))
        return;
    locate(console, progress.progress_row, errors_mark_column);
    print_text(console, "Errors");
    progress.format_error = true;
}

} // namespace

DirectoryRecord parse_entry_line(std::string_view line, const CurrentDirectory& directory)
{
    std::string_view name_field = columns(line, 1, 12);
    std::size_t dot = name_field.find('.');
    DirectoryRecord record;
    record.file_name = fitted(name_field.substr(0, dot), 8);
    record.extension = fitted(
        dot == std::string_view::npos ? std::string_view() : name_field.substr(dot + 1, 3), 3);
    record.directory_number = directory.number;
    record.directory_name = fitted(directory.name, 10);
    record.size = std::string(columns(line, 14, 21));
    record.file_date = file_date_text(columns(line, 24, 31));
    record.description = fitted(columns(line, 34, 73), 40);
    return record;
}

void convert_lines(Console& console, Listing& listing, NamingMode naming_mode,
                   const HeaderLayout& layout, int entry_number, CurrentDirectory& directory,
                   TableWriter& writer, ListingProgress& progress)
{
    print_progress_line(console, listing, directory, progress);
    while (!at_end(listing)) {
        std::string line = read_line(listing);
        switch (line_kind(line, naming_mode)) {
        case LineKind::skipped:
            break;
        case LineKind::section_start:
            if (read_section_header(listing, layout, entry_number, directory))
                show_section(console, directory, progress);
            break;
        case LineKind::entry:
            append_entry(console, line, directory, writer, progress);
            break;
        }
    }
}
