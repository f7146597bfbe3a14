/*
 * Cuts a listing into lines once, indexes the lines that open with a name, and then finds a
 * record's entry line by its stored fields. Index keys and lookups both go through stored_fields,
 * so they agree on the blank filling. The result views the index's text, so the index must outlive
 * it unchanged.
 */
#include "filebase/listing_entry.h"

#include "common/table_layout.h"

#include <algorithm>

namespace {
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

// FILENAME and EXT filled with blanks to their widths, as the table stores them.
std::string stored_fields(std::string_view filename, std::string_view ext)
{
    return blank_filled(filename, static_cast<std::size_t>(directory_fields[0].length)) +
           blank_filled(ext, static_cast<std::size_t>(directory_fields[1].length));
}

// FILENAME and EXT as the line parser makes them of a name column.
std::string stored_name(std::string_view name_column)
{
    StoredNameParts parts = stored_name_parts(name_column);
    return stored_fields(parts.filename, parts.ext);
}

std::string_view first_word(std::string_view line)
{
    // find gives npos, the largest value, for a blank or tab that is absent, so the minimum is the
    // first one present, or the whole line when there is neither.
    return line.substr(0, std::min(line.find(' '), line.find('\t')));
}

std::string_view line_text(const ListingLineIndex& listing, std::size_t line)
{
    return std::string_view(listing.text)
        .substr(listing.lines[line].start, listing.lines[line].length);
}

void index_entry_line(ListingLineIndex& listing, std::size_t line)
{
    std::string_view text = line_text(listing, line);
    if (text.empty() || begins_with_blank(text))
        return;
    std::string_view word = first_word(text);
    listing.entries.emplace(stored_name(word), line);
    // A marked word is indexed with and without its mark: "@GAME.ZIP" is found as "@GAME" and as
    // "GAME", both with EXT "ZIP". A lone "@" gets one key.
    if (word.size() > 1 && word.front() == hidden_mark)
        listing.entries.emplace(stored_name(word.substr(1)), line);
}
} // namespace

ListingLineIndex listing_lines(std::string text)
{
    ListingLineIndex listing;
    listing.text = std::move(text);
    for (std::size_t start = 0; start < listing.text.size();) {
        std::size_t end = std::min(listing.text.find('\n', start), listing.text.size());
        std::size_t length = end - start;
        // A CR is dropped only before an LF: for the bytes A, CR, LF, B, CR the lengths are 1 and
        // 2, the last line keeping its CR.
        if (length > 0 && listing.text[end - 1] == '\r' && end < listing.text.size())
            --length;
        listing.lines.push_back({start, length});
        start = end + 1;
    }
    for (std::size_t line = 0; line < listing.lines.size(); ++line)
        index_entry_line(listing, line);
    return listing;
}

EntryLine find_entry_line(const ListingLineIndex& listing, std::string_view filename,
                          std::string_view ext)
{
    auto [first, end] = listing.entries.equal_range(stored_fields(filename, ext));
    if (first == end)
        return {};
    // With two lines for one name no line is chosen, as either could be the record's.
    if (std::next(first) != end)
        return {EntryLineSearch::found_more_than_once, 0, {}, 0, false};
    std::size_t line = first->second;
    EntryLine found{EntryLineSearch::found, line + 1, line_text(listing, line), 0, false};
    // An empty line ends the continuation, since begins_with_blank is false for it.
    while (line + 1 + found.continuation_lines < listing.lines.size() &&
           begins_with_blank(line_text(listing, line + 1 + found.continuation_lines)))
        ++found.continuation_lines;
    std::size_t next = line + 1 + found.continuation_lines;
    found.continued_by_mark =
        next < listing.lines.size() && line_text(listing, next).find_first_of("|+") == 0;
    return found;
}
