/*
 * Runs a table of listings through two steps: place_entries answers each planned entry with a span
 * or a problem, and listing_without cuts the spans out. An entry that cannot be placed with
 * certainty must leave its lines as they are, so each case states both the listing left over and
 * the problem per entry.
 */
#include "pruning/listing_cut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CutCase {
    const char* name;
    std::string listing;
    std::vector<ListingEntry> entries;
    std::string expected_listing;
    std::vector<std::string> expected_problems; // one per entry, empty for a placed one
};

ListingEntry entry(std::uint64_t line, std::string bytes, std::uint64_t continuation_lines = 0)
{
    return {"DIR1", line, std::move(bytes), continuation_lines};
}

// Stays defined ahead of cut_cases, which copies it during initialisation in order of definition.
const std::string board_listing = "Header\r\n"
                                  "A.ZIP  1  one\r\n"
                                  " | more of A\r\n"
                                  "B.ZIP  2  two\r\n"
                                  "C.ZIP  3  three\r\n";

const std::vector<CutCase> cut_cases{
    {"EntryWithItsContinuationLine",
     board_listing,
     {entry(2, "A.ZIP  1  one", 1)},
     "Header\r\nB.ZIP  2  two\r\nC.ZIP  3  three\r\n",
     {""}},
    {"TwoEntriesOfOneListing",
     board_listing,
     {entry(4, "B.ZIP  2  two"), entry(2, "A.ZIP  1  one", 1)},
     "Header\r\nC.ZIP  3  three\r\n",
     {"", ""}},
    {"LineEndsOfLinux", "H\nA.ZIP\n\tmore\nB.ZIP\n", {entry(2, "A.ZIP", 1)}, "H\nB.ZIP\n", {""}},
    {"LastLineWithoutLineEnd", "H\r\nA.ZIP\r\nB.ZIP", {entry(3, "B.ZIP")}, "H\r\nA.ZIP\r\n", {""}},
    {"LineMovedIsFoundOnceElsewhere",
     "New line\r\n" + board_listing,
     {entry(4, "B.ZIP  2  two")},
     "New line\r\nHeader\r\nA.ZIP  1  one\r\n | more of A\r\nC.ZIP  3  three\r\n",
     {""}},
    {"LineEditedByHand",
     board_listing,
     {entry(4, "B.ZIP  2  TWO")},
     board_listing,
     {"listing line not found"}},
    {"LineFoundTwiceElsewhere",
     "X\nB\nB\n",
     {entry(1, "B")},
     "X\nB\nB\n",
     {"listing line found 2 times"}},
    {"ContinuationLineAddedByHand",
     "H\nA\n more\n more still\nB\n",
     {entry(2, "A", 1)},
     "H\nA\n more\n more still\nB\n",
     {"listing entry has 2 continuation lines, the plan 1"}},
    {"ContinuationLineTakenAway",
     "H\nA\nB\n",
     {entry(2, "A", 1)},
     "H\nA\nB\n",
     {"listing entry has 0 continuation lines, the plan 1"}},
    {"OneLineTwice",
     board_listing,
     {entry(4, "B.ZIP  2  two"), entry(4, "B.ZIP  2  two")},
     "Header\r\nA.ZIP  1  one\r\n | more of A\r\nC.ZIP  3  three\r\n",
     {"", "listing line taken out by another action"}},
    {"ACarriageReturnInsideALineIsItsOwn", "H\nA\rB\nC\n", {entry(2, "A\rB")}, "H\nC\n", {""}},
};

class ListingCut : public testing::TestWithParam<CutCase> {};

TEST_P(ListingCut, TakesOutExactlyThePlacedEntriesAndKeepsEveryOtherByte)
{
    const CutCase& cut = GetParam();
    std::vector<const ListingEntry*> entries;
    for (const ListingEntry& planned : cut.entries)
        entries.push_back(&planned);
    std::vector<EntryPlace> places = place_entries(cut.listing, entries);
    std::vector<LineSpan> spans;
    std::vector<std::string> problems;
    for (const EntryPlace& place : places) {
        problems.push_back(place.problem);
        if (place.span)
            spans.push_back(*place.span);
        EXPECT_EQ(place.span.has_value(), place.problem.empty());
    }
    EXPECT_EQ(problems, cut.expected_problems);
    EXPECT_EQ(listing_without(cut.listing, spans), cut.expected_listing);
}

// The case name becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ListingCut, testing::ValuesIn(cut_cases),
                         [](const testing::TestParamInfo<CutCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

} // namespace
