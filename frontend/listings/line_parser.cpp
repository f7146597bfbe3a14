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

// Makes the field the text cut to width and filled on the right with blanks.
void fit(std::string& field, std::string_view text, std::size_t width)
{
    field.resize(width);
    std::size_t kept = text.copy(field.data(), width);
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(kept), field.end(), ' ');
}

// "19", year, month, day of a MM-DD-YY date field; a date whose first character is above "3"
// is no date.
void put_file_date(std::string& date, std::string_view date_field)
{
    if (!date_field.empty() && static_cast<unsigned char>(date_field.front()) > '3')
        date_field = "00/00/00";
    date.assign("19");
    date.append(date_field.substr(date_field.size() - std::min<std::size_t>(date_field.size(), 2)));
    date.append(date_field.substr(0, 2));
    date.append(columns(date_field, 4, 5));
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
    std::string name;
    fit(name, directory.name, shown_name_length);
    print_text(console, name);
    print_line_break(console);
}

void append_entry(Console& console, std::string_view line, const CurrentDirectory& directory,
                  TableWriter& writer, ListingProgress& progress, DirectoryRecord& record)
{
    parse_entry_line(line, directory, record);
    if (!append_record(writer, record))
        return;
    locate(console, progress.progress_row, errors_mark_column);
    print_text(console, "Errors");
    progress.format_error = true;
}

} // namespace

DirectoryRecord parse_entry_line(std::string_view line, const CurrentDirectory& directory)
{
    DirectoryRecord record;
    parse_entry_line(line, directory, record);
    return record;
}

void parse_entry_line(std::string_view line, const CurrentDirectory& directory,
                      DirectoryRecord& record)
{
    std::string_view name_field = columns(line, 1, 12);
    std::size_t dot = name_field.find('.');
    fit(record.file_name, name_field.substr(0, dot), 8);
    fit(record.extension,
        dot == std::string_view::npos ? std::string_view() : name_field.substr(dot + 1, 3), 3);
    record.directory_number = directory.number;
    fit(record.directory_name, directory.name, 10);
    record.size.assign(columns(line, 14, 21));
    put_file_date(record.file_date, columns(line, 24, 31));
    fit(record.description, columns(line, 34, 73), 40);
}

void convert_lines(Console& console, Listing& listing, NamingMode naming_mode,
                   const HeaderLayout& layout, int entry_number, CurrentDirectory& directory,
                   TableWriter& writer, ListingProgress& progress)
{
    print_progress_line(console, listing, directory, progress);
    DirectoryRecord record;
    while (!at_end(listing)) {
        std::string_view line = read_line(listing);
        switch (line_kind(line, naming_mode)) {
        case LineKind::skipped:
            break;
        case LineKind::section_start:
            if (read_section_header(listing, layout, entry_number, directory))
                show_section(console, directory, progress);
            break;
        case LineKind::entry:
            append_entry(console, line, directory, writer, progress, record);
            break;
        }
    }
}
