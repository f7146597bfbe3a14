/*
 * Tests the search for the listing line that a stored record came from. Each case indexes a
 * listing's text by line, looks up one name and extension in the padded form of the table, and
 * compares each field of the answer. Most cases share one board listing, so their expected line
 * numbers depend on its layout.
 */
#include "filebase/listing_entry.h"

#include <gtest/gtest.h>

namespace {
struct EntryCase {
    const char* what;
    std::string listing;
    std::string filename; // as the table stores it, 8 characters
    std::string ext;      // 3 characters
    EntryLine expected;
};

TEST(EntryLine, IsTheOneLineWhoseFirstWordCutAsTheParserCutsItIsTheRecordsName)
{
    const std::string board = "- Archivers\n"
                              "PKZ204G.EXE    202,574  02-01-93  PKZIP 2.04g\n"
                              "                                  of the day\n"
                              "\tself-extracting\n"
                              "ARJ241A.EXE    176,611  06-12-93  ARJ 2.41a\n"
                              "LHA213.EXE     72,592   LHA 2.13\n"
                              "| continued after a bar\n"
                              "@SYSOP.ZIP     4,096    The sysop's own tools\n"
                              "VERYLONGNAME.ZIP 1 a long name\n"
                              "TWICE.ZIP 1\n"
                              "TWICE.ZIP 2\n"
                              "LAST.ZIP 3";
    // The expected values are the outcome, line number, line text, count of continuation lines,
    // and whether a bar continues the entry. A bar sets the flag and leaves the count at 0.
    // VERYLONGNAME.ZIP is cut after eight characters, before its dot, so its extension is three
    // blanks. A name found twice gives no line at all, rather than the first one.
    const EntryCase cases[] = {
        {"two continuation lines, a blank and a tab",
         board,
         "PKZ204G ",
         "EXE",
         {EntryLineSearch::found, 2, "PKZ204G.EXE    202,574  02-01-93  PKZIP 2.04g", 2, false}},
        {"none",
         board,
         "ARJ241A ",
         "EXE",
         {EntryLineSearch::found, 5, "ARJ241A.EXE    176,611  06-12-93  ARJ 2.41a", 0, false}},
        {"continued by a bar",
         board,
         "LHA213  ",
         "EXE",
         {EntryLineSearch::found, 6, "LHA213.EXE     72,592   LHA 2.13", 0, true}},
        {"after the hidden mark",
         board,
         "SYSOP   ",
         "ZIP",
         {EntryLineSearch::found, 8, "@SYSOP.ZIP     4,096    The sysop's own tools", 0, false}},
        {"a long name cut to the name column",
         board,
         "VERYLONG",
         "   ",
         {EntryLineSearch::found, 9, "VERYLONGNAME.ZIP 1 a long name", 0, false}},
        {"the last line without a line end",
         board,
         "LAST    ",
         "ZIP",
         {EntryLineSearch::found, 12, "LAST.ZIP 3", 0, false}},
        {"twice",
         board,
         "TWICE   ",
         "ZIP",
         {EntryLineSearch::found_more_than_once, 0, {}, 0, false}},
        {"not there", board, "ZOO210  ", "EXE", {EntryLineSearch::not_found, 0, {}, 0, false}},
        {"another case", board, "arj241a ", "exe", {EntryLineSearch::not_found, 0, {}, 0, false}},
        {"a continuation line's word",
         board,
         "of      ",
         "   ",
         {EntryLineSearch::not_found, 0, {}, 0, false}},
        {"CR LF line ends",
         "GOOD.ZIP 100 Good\r\n  more\r\nNEXT.ZIP\r\n",
         "GOOD    ",
         "ZIP",
         {EntryLineSearch::found, 1, "GOOD.ZIP 100 Good", 1, false}},
        {"a CR alone stays in the line",
         "GOOD.ZIP 100\r",
         "GOOD    ",
         "ZIP",
         {EntryLineSearch::found, 1, "GOOD.ZIP 100\r", 0, false}},
    };
    for (const EntryCase& entry_case : cases) {
        ListingLineIndex listing = listing_lines(entry_case.listing);
        EntryLine line = find_entry_line(listing, entry_case.filename, entry_case.ext);
        SCOPED_TRACE(entry_case.what);
        EXPECT_EQ(line.search, entry_case.expected.search);
        EXPECT_EQ(line.line_number, entry_case.expected.line_number);
        EXPECT_EQ(line.bytes, entry_case.expected.bytes);
        EXPECT_EQ(line.continuation_lines, entry_case.expected.continuation_lines);
        EXPECT_EQ(line.continued_by_mark, entry_case.expected.continued_by_mark);
    }
}
} // namespace
