#include "filebase/listing_entry.h"

#include <algorithm>

namespace {
constexpr std::size_t name_column_width = 12;
constexpr std::size_t filename_width = 8;
constexpr std::size_t ext_width = 3;
constexpr char hidden_mark = '@';

bool begins_with_blank(std::string_view line)
{
    return !line.empty() && (line.front() == ' ' || line.front() == '\t');
}

std::string blank_filled(std::string_view text, std::size_t width)
{
    std::string field(text.substr(0, width));
    field.resize(width, ' ');
    return field;
}

// FILENAME and EXT as the line parser makes them of a name column.
std::string stored_name(std::string_view name_column)
{
    name_column = name_column.substr(0, name_column_width);
    std::size_t dot = name_column.find('.');
    std::string_view ext =
        dot == std::string_view::npos ? std::string_view{} : name_column.substr(dot + 1);
    return blank_filled(name_column.substr(0, dot), filename_width) + blank_filled(ext, ext_width);
}

std::string_view first_word(std::string_view line)
{
    return line.substr(0, std::min(line.find(' '), line.find('\t')));
}

std::string_view line_text(const ListingLines& listing, std::size_t line)
{
    return std::string_view(listing.text)
        .substr(listing.lines[line].start, listing.lines[line].length);
}

void index_entry_line(ListingLines& listing, std::size_t line)
{
    std::string_view text = line_text(listing, line);
    if (text.empty() || begins_with_blank(text))
        return;
    std::string_view word = first_word(text);
    listing.entries.emplace(stored_name(word), line);
    if (word.size() > 1 && word.front() == hidden_mark)
        listing.entries.emplace(stored_name(word.substr(1)), line);
}
} // namespace

ListingLines listing_lines(std::string text)
{
    ListingLines listing;
    listing.text = std::move(text);
    for (std::size_t start = 0; start < listing.text.size();) {
        std::size_t end = std::min(listing.text.find('\n', start), listing.text.size());
        std::size_t length = end - start;
        if (length > 0 && listing.text[end - 1] == '\r' && end < listing.text.size())
            --length;
        listing.lines.push_back({start, length});
        start = end + 1;
    }
    for (std::size_t line = 0; line < listing.lines.size(); ++line)
        index_entry_line(listing, line);
    return listing;
}

EntryLine find_entry_line(const ListingLines& listing, std::string_view filename,
                          std::string_view ext)
{
    auto [first, end] = listing.entries.equal_range(blank_filled(filename, filename_width) +
                                                    blank_filled(ext, ext_width));
    if (first == end)
        return {};
    if (std::next(first) != end)
        return {EntryLineSearch::found_more_than_once, 0, {}, 0, false};
    std::size_t line = first->second;
    EntryLine found{EntryLineSearch::found, line + 1, line_text(listing, line), 0, false};
    while (line + 1 + found.continuation_lines < listing.lines.size() &&
           begins_with_blank(line_text(listing, line + 1 + found.continuation_lines)))
        ++found.continuation_lines;
    std::size_t next = line + 1 + found.continuation_lines;
    found.continued_by_mark =
        next < listing.lines.size() && line_text(listing, next).find_first_of("|+") == 0;
    return found;
}
