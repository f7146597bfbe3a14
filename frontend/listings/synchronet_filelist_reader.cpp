#include "frontend/listings/synchronet_filelist_reader.h"

#include "frontend/listings/listing_words.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t padded_name_width = 12;
constexpr std::size_t longest_columns_after_date = 64; // uploader, download date and count

// The columns before the description that a line's words give, in their order.
struct LeadingColumns {
    LineWord name;
    std::optional<std::uint64_t> size_bytes;
    std::optional<std::string> date;
    std::size_t date_end = 0;
    std::size_t end = 0; // after the last of them
};

// The name; a "+" right after a name of twelve characters is its column, not part of it.
LineWord name_word(std::string_view line)
{
    LineWord name = word_at(line, 0);
    if (name.text.size() == padded_name_width + 1 && name.text.back() == '+')
        name.text.remove_suffix(1);
    return name;
}

LeadingColumns leading_columns(std::string_view line)
{
    LeadingColumns columns;
    columns.name = name_word(line);
    columns.end = columns.name.end();
    LineWord word = word_at(line, columns.end);
    auto take = [&] {
        columns.end = word.end();
        word = word_at(line, columns.end);
    };
    if (word.text == "+")
        take();
    if ((columns.size_bytes = size_of_word(word.text, SizeMultipliers::allowed)))
        take();
    if (word.text == "-")
        take();
    if ((columns.date = date_of_word(word.text))) {
        take();
        columns.date_end = columns.end;
    }
    return columns;
}

bool is_blank_line(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), is_word_gap);
}

bool is_dash_line(std::string_view line)
{
    return !line.empty() && line.find_first_not_of('-') == std::string_view::npos;
}

// A directory's header line: its last two words "Files:" and the count.
bool is_header_line(std::string_view line)
{
    std::size_t count_start = line.find_last_of(" \t") + 1;
    std::string_view count = line.substr(count_start);
    std::string_view before = line.substr(0, count_start);
    before = before.substr(0, before.find_last_not_of(" \t") + 1);
    return !count.empty() && count.find_first_not_of("0123456789") == std::string_view::npos &&
           before.ends_with("Files:");
}

bool begins_entry(std::string_view line)
{
    if (line.empty())
        return false;
    auto first = static_cast<unsigned char>(line.front());
    return first > ' ' && first <= '~';
}

// The start of the date or digits word that ends at the distance from the date in the line.
std::optional<std::size_t> column_word_start(std::string_view line, const LeadingColumns& columns,
                                             std::size_t distance)
{
    std::size_t end = columns.date_end + distance;
    if (end > line.size() || (end < line.size() && !is_word_gap(line[end])))
        return std::nullopt;
    std::size_t start = line.find_last_of(" \t", end - 1) + 1;
    std::string_view word = line.substr(start, end - start);
    bool column_word =
        date_of_word(word) || word.find_first_not_of("0123456789") == std::string_view::npos;
    if (start <= columns.date_end || !column_word)
        return std::nullopt;
    return start;
}

// A column pads its words: in some line two blanks or more stand before the word.
bool is_padded_at(std::string_view line, std::size_t start)
{
    return start >= 2 && is_word_gap(line[start - 1]) && is_word_gap(line[start - 2]);
}

// Calls visit with every word after the date, within the columns' reach, until it returns
// false.
template <typename Visit>
void for_each_word_after_date(std::string_view line, const LeadingColumns& columns, Visit visit)
{
    for (LineWord word = word_at(line, columns.date_end);
         !word.text.empty() && word.start < columns.date_end + longest_columns_after_date;
         word = word_at(line, word.end()))
        if (!visit(word))
            return;
}

// Directories are read whole, so that their columns can be told apart.
struct Directory {
    std::vector<std::string> entry_lines;
    std::optional<std::string> header_line; // until the line after it shows whether it is one
};

// Keeps an entry line for the directory; other lines are passed over.
void keep_entry_line(std::string_view line, Directory& directory)
{
    if (begins_entry(line) && !is_dash_line(line))
        directory.entry_lines.emplace_back(line);
}

// Hands over the directory's entries and leaves it empty, before the first is handed over: a
// sink that fails gets none of them twice.
void hand_over_directory(Directory& directory, const BoardEntrySink& entries)
{
    if (directory.header_line)
        keep_entry_line(*std::exchange(directory.header_line, std::nullopt), directory);
    std::vector<std::string> lines = std::exchange(directory.entry_lines, {});
    DescriptionOffset offset = description_offset(lines);
    for (const std::string& line : lines)
        entries(synchronet_entry(line, offset));
}

void read_line_into(std::string_view line, Directory& directory, const BoardEntrySink& entries)
{
    std::optional<std::string> held = std::exchange(directory.header_line, std::nullopt);
    if (held && is_dash_line(line))
        return;
    if (held)
        keep_entry_line(*held, directory);
    if (is_blank_line(line))
        hand_over_directory(directory, entries);
    else if (is_header_line(line))
        directory.header_line.emplace(line);
    else
        keep_entry_line(line, directory);
}

} // namespace

DescriptionOffset description_offset(const std::vector<std::string>& entry_lines)
{
    std::vector<std::pair<std::string_view, LeadingColumns>> dated;
    for (const std::string& line : entry_lines)
        if (LeadingColumns columns = leading_columns(line); columns.date)
            dated.emplace_back(line, columns);
    if (dated.size() < 2)
        return std::nullopt;
    // The uploader's words come before the columns, the description's after them.
    DescriptionOffset offset;
    const auto& [first_line, first_columns] = dated.front();
    for_each_word_after_date(first_line, first_columns, [&](const LineWord& word) {
        std::size_t distance = word.end() - first_columns.date_end;
        bool in_every_line = true;
        bool padded = false;
        for (const auto& [line, columns] : dated) {
            std::optional<std::size_t> start = column_word_start(line, columns, distance);
            in_every_line = in_every_line && start;
            padded = padded || (start && is_padded_at(line, *start));
        }
        if (in_every_line && padded)
            offset = distance;
        return (in_every_line && padded) || !offset;
    });
    return offset;
}

BoardEntry synchronet_entry(std::string_view line, DescriptionOffset offset)
{
    LeadingColumns columns = leading_columns(line);
    std::size_t description_start =
        columns.date && offset ? columns.date_end + *offset : columns.end;
    return {columns.name.text, columns.size_bytes, columns.date,
            text_from(line, description_start)};
}

void read_synchronet_filelist(Listing& listing, const BoardEntrySink& entries)
{
    Directory directory;
    try {
        while (!at_end(listing))
            read_line_into(read_line(listing), directory, entries);
    } catch (...) {
        // The entries read before a failed read are handed over as those of a DIRxx listing.
        hand_over_directory(directory, entries);
        throw;
    }
    hand_over_directory(directory, entries);
}
