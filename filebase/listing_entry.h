#pragma once
// The entry line of a listed file in its area's listing, as a prune plan records it for the
// apply to take out: the one line whose first word, cut as the line parser cuts a name column
// (its first 12 characters, at the first "." into eight and three), gives the record's FILENAME
// and EXT; a board's hidden mark "@" before the name is passed over as its reader does. The
// lines right after it that begin with a blank or a tab continue its description.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A listing's bytes cut into lines, and its entry lines by the name that each gives. Owned by
// whoever reads the listing.
struct ListingLineIndex {
    struct Line {
        std::size_t start = 0;
        std::size_t length = 0; // without the line end, LF or CR LF
    };
    std::string text{};
    std::vector<Line> lines{};
    // FILENAME and EXT as the table stores them, 8 and 3 characters, to the line's place in lines.
    std::unordered_multimap<std::string, std::size_t> entries{};
};

ListingLineIndex listing_lines(std::string text);

enum class EntryLineSearch { found, not_found, found_more_than_once };

struct EntryLine {
    EntryLineSearch search = EntryLineSearch::not_found;
    std::size_t line_number = 0;        // from 1; when found
    std::string_view bytes{};           // without its line end; when found
    std::size_t continuation_lines = 0; // when found
    // When found: the line after it and its continuation lines begins with "|" or "+", which
    // continues a description in a board's own listing without being a continuation line here.
    bool continued_by_mark = false;
};

// The entry line of the record of these stored FILENAME and EXT fields.
EntryLine find_entry_line(const ListingLineIndex& listing, std::string_view filename,
                          std::string_view ext);
