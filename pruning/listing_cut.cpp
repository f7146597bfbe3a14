/*
 * Locates planned entries in the current bytes of a listing and cuts them out. The listing is
 * split into lines held as offsets, an entry is matched by its exact bytes and its continuation
 * lines are counted, which yields a byte span or a problem. listing_without then joins what lies
 * between the spans, so it needs the same bytes that place_entries was given.
 */
#include "pruning/listing_cut.h"

#include <algorithm>

namespace {

// A line of the listing: its bytes without the line end (LF or CR LF), and its end with it.
struct ListingLine {
    std::size_t begin = 0;
    std::size_t text_end = 0;
    std::size_t end = 0;
};

// Each line begins where the one before ended, so the lines cover the bytes without gaps.
// "ab\r\ncd" gives {0, 2, 4} and {4, 6, 6}: the last line has no line end, and a CR at its end
// would count as text. An empty listing has no lines.
std::vector<ListingLine> lines_of(std::string_view listing)
{
    std::vector<ListingLine> lines;
    for (std::size_t begin = 0; begin < listing.size();) {
        std::size_t feed = listing.find('\n', begin);
        std::size_t end = feed == std::string_view::npos ? listing.size() : feed + 1;
        std::size_t text_end = feed == std::string_view::npos ? end : feed;
        if (text_end > begin && listing[text_end - 1] == '\r' && feed != std::string_view::npos)
            --text_end;
        lines.push_back({begin, text_end, end});
        begin = end;
    }
    return lines;
}

std::string_view text_of(std::string_view listing, const ListingLine& line)
{
    return listing.substr(line.begin, line.text_end - line.begin);
}

// An empty line does not continue an entry, while one of blanks alone does.
bool continues(std::string_view listing, const ListingLine& line)
{
    return line.text_end > line.begin &&
           (listing[line.begin] == ' ' || listing[line.begin] == '\t');
}

// The index of the entry's line: the planned one when it holds the bytes, else the only one
// that does; the problem otherwise.
std::optional<std::size_t> entry_line(std::string_view listing,
                                      const std::vector<ListingLine>& lines,
                                      const ListingEntry& entry, std::string& problem)
{
    // The plan counts lines from 1, so 0 or a number past the end goes on to the search. The
    // planned line wins even when the same bytes stand elsewhere too.
    if (entry.line >= 1 && entry.line <= lines.size() &&
        text_of(listing, lines[entry.line - 1]) == entry.bytes)
        return entry.line - 1;
    std::optional<std::size_t> found;
    std::size_t count = 0;
    for (std::size_t index = 0; index < lines.size(); ++index)
        if (text_of(listing, lines[index]) == entry.bytes) {
            found = index;
            ++count;
        }
    // With several equal lines nothing tells which one was meant, so none is chosen.
    if (count == 1)
        return found;
    problem = count == 0 ? "listing line not found"
                         : "listing line found " + std::to_string(count) + " times";
    return std::nullopt;
}

EntryPlace place_entry(std::string_view listing, const std::vector<ListingLine>& lines,
                       const ListingEntry& entry)
{
    EntryPlace place;
    std::optional<std::size_t> first = entry_line(listing, lines, entry, place.problem);
    if (!first)
        return place;
    std::size_t following = 0;
    while (*first + 1 + following < lines.size() &&
           continues(listing, lines[*first + 1 + following]))
        ++following;
    // Cutting in spite of another count would take lines that the plan did not know of, or miss
    // some that it did.
    if (following != entry.continuation_lines) {
        place.problem = "listing entry has " + std::to_string(following) +
                        " continuation lines, the plan " + std::to_string(entry.continuation_lines);
        return place;
    }
    place.span = LineSpan{lines[*first].begin, lines[*first + following].end};
    return place;
}

bool overlaps(const LineSpan& first, const LineSpan& second)
{
    // The ends are exclusive, so neighbours such as {0, 4} and {4, 8} do not overlap.
    return first.begin < second.end && second.begin < first.end;
}

} // namespace

std::vector<EntryPlace> place_entries(std::string_view listing,
                                      const std::vector<const ListingEntry*>& entries)
{
    std::vector<ListingLine> lines = lines_of(listing);
    std::vector<EntryPlace> places;
    for (const ListingEntry* entry : entries) {
        EntryPlace place = place_entry(listing, lines, *entry);
        for (const EntryPlace& earlier : places)
            if (place.span && earlier.span && overlaps(*place.span, *earlier.span)) {
                place = {std::nullopt, "listing line taken out by another action"};
                break;
            }
        // Added for unplaced entries too, so that the result has the order and length of entries
        // and the caller can match them by index.
        places.push_back(std::move(place));
    }
    return places;
}

std::string listing_without(std::string_view listing, std::vector<LineSpan> spans)
{
    // Spans arrive in the order of the actions, but the loop needs them ascending, or span.begin -
    // from would wrap around. For "abcdef", {4, 6} and {0, 2} are sorted and leave "cd".
    std::sort(spans.begin(), spans.end(),
              [](const LineSpan& a, const LineSpan& b) { return a.begin < b.begin; });
    std::string kept;
    std::size_t from = 0;
    for (const LineSpan& span : spans) {
        kept.append(listing.substr(from, span.begin - from));
        from = span.end;
    }
    kept.append(listing.substr(from));
    return kept;
}
