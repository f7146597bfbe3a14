#include "frontend/listings/line_parser.h"

#include "common/table_layout.h"

#include <algorithm>
#include <cctype>

namespace {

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

// The century of a date's two year characters: years 00 to 79 are 2000 to 2079, as the boards'
// own software read them after 1999; any other year, and year characters that are not two
// digits, stay in 1900.
std::string_view century_of(std::string_view year)
{
    bool two_digits = year.size() == 2 && std::isdigit(static_cast<unsigned char>(year[0])) &&
                      std::isdigit(static_cast<unsigned char>(year[1]));
    return two_digits && year[0] < '8' ? "20" : "19";
}

// Century, year, month, day of a MM-DD-YY date field; a date whose first character is above
// "3" is no date and gives 19 and six zeros.
void put_file_date(std::string& date, std::string_view date_field)
{
    if (!date_field.empty() && static_cast<unsigned char>(date_field.front()) > '3') {
        date.assign("19000000");
        return;
    }
    std::string_view year =
        date_field.substr(date_field.size() - std::min<std::size_t>(date_field.size(), 2));
    date.assign(century_of(year));
    date.append(year);
    date.append(date_field.substr(0, 2));
    date.append(columns(date_field, 4, 5));
}

} // namespace

LineKind line_kind(std::string_view line, NamingMode naming_mode)
{
    if (!line.empty() && (static_cast<unsigned char>(line.front()) > 126 || line.front() == ' '))
        return LineKind::skipped;
    if (line.empty() && naming_mode == NamingMode::one_file)
        return LineKind::section_start;
    return LineKind::entry;
}

DirectoryRecord parse_entry_line(std::string_view line, const CurrentDirectory& directory)
{
    DirectoryRecord record;
    parse_entry_line(line, directory, record);
    return record;
}

void parse_entry_line(std::string_view line, const CurrentDirectory& directory,
                      DirectoryRecord& record)
{
    EntryTexts texts{columns(line, 1, 12), columns(line, 14, 21), columns(line, 24, 31),
                     columns(line, 34, 73)};
    put_entry_fields(texts, directory, record);
}

void put_entry_fields(const EntryTexts& texts, const CurrentDirectory& directory,
                      DirectoryRecord& record)
{
    StoredNameParts name = stored_name_parts(texts.name);
    fit(record.file_name, name.filename, 8);
    fit(record.extension, name.ext, 3);
    record.directory_number = directory.number;
    fit(record.directory_name, directory.name, 10);
    record.size.assign(texts.size);
    put_file_date(record.file_date, texts.date);
    fit(record.description, texts.description, 40);
}
