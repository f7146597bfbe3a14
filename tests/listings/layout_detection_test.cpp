/*
 * Checks how the layout of a listing is told from its first lines and its file name, first on
 * small made-up inputs, then on the example boards. Each board's directory bears the name of its
 * layout, and its areas.map leads to the listings, so the expected layout follows from where a
 * listing lies. The last test converts each of those listings twice, with the layout detected and
 * with it named, and expects the same outcome.
 */
#include "frontend/listings/layout_detection.h"

#include "tests/listings/area_listing_fixture.h"
#include "tests/listings/listing_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using Lines = std::vector<std::string>;

Lines with_channel1_header(const Lines& entries)
{
    Lines lines = channel1_header("Utilities");
    lines.insert(lines.end(), entries.begin(), entries.end());
    return lines;
}

// The listing paths of an example board, from its area map: the third field, else the
// directory's FILES.BBS.
Lines example_listings(const std::string& board)
{
    std::string root = std::string(EXAMPLES_DIRECTORY) + "/" + board + "/";
    std::ifstream map(root + "areas.map");
    // An areas.map that cannot be opened gives an empty list.
    Lines listings;
    for (std::string line; std::getline(map, line);) {
        if (line.empty() || line.front() == '#')
            continue;
        std::istringstream fields(line);
        // Declared anew for each line, so a field that the line lacks stays empty instead of
        // keeping the value of the line before.
        std::string key, directory, listing;
        std::getline(fields, key, '\t');
        std::getline(fields, directory, '\t');
        std::getline(fields, listing, '\t');
        // Both forms are relative to the board's directory: a map line without a third field and
        // with the directory "games" gives root + "games/FILES.BBS".
        listings.push_back(root + (listing.empty() ? directory + "/FILES.BBS" : listing));
    }
    return listings;
}

} // namespace

TEST(LayoutOfFirstLines, TellsEachLayoutByItsMarks)
{
    struct Case {
        std::string marks;
        Lines lines;
        std::string file_name;
        ListingLayout layout;
    };
    const std::string dirxx_entry = entry_line("PKZ204G.EXE", "202574", "02-01-93", "PKZIP");
    // Some marks outweigh others: a size such as 198K speaks for synchronet_filelist, but with a
    // continuation line beside it the listing is files_bbs. The name DESCRIPT.ION counts in lower
    // case too, and no lines at all give files_bbs.
    const Case cases[] = {
        {"DIRxx columns after the header", with_channel1_header({dirxx_entry}), "DIR1",
         ListingLayout::pcboard},
        {"DIRxx columns sooner than the header ends",
         {"- a comment", dirxx_entry},
         "FILES.BBS",
         ListingLayout::files_bbs},
        {"name, size, date",
         {"PKZ204G.EXE 202,574 02-01-93 PKZIP"},
         "FILES.BBS",
         ListingLayout::files_bbs},
        {"a Ctrl-D", {"pkz204g.exe PKZIP\x04"}, "FILES.BBS", ListingLayout::descript_ion},
        {"a quoted name", {"\"long name.txt\" text"}, "FILES.BBS", ListingLayout::descript_ion},
        {"the name DESCRIPT.ION",
         {"readme.txt Read me"},
         "descript.ion",
         ListingLayout::descript_ion},
        {"a file list header with its dash line",
         {"Main  Uploads  Files: 2", "------"},
         "FILELIST.TXT",
         ListingLayout::synchronet_filelist},
        {"the + column",
         {"PKZ204G.EXE  +  202574 02/01/93 PKZIP"},
         "FILELIST.TXT",
         ListingLayout::synchronet_filelist},
        {"a size in K",
         {"PKZ204G.EXE  198K 02/01/93 PKZIP"},
         "FILES.BBS",
         ListingLayout::synchronet_filelist},
        {"a size in K beside a continuation",
         {"PKZ204G.EXE  198K PKZIP", "| more"},
         "FILES.BBS",
         ListingLayout::files_bbs},
        {"nothing", {}, "FILES.BBS", ListingLayout::files_bbs},
    };
    for (const Case& test : cases)
        EXPECT_EQ(layout_of_first_lines(test.lines, test.file_name, channel1_layout), test.layout)
            << test.marks;
}

TEST(DetectListingLayout, EachExampleBoardsListingsAreOfItsLayout)
{
    for (ListingLayout layout : {ListingLayout::files_bbs, ListingLayout::synchronet_filelist,
                                 ListingLayout::descript_ion}) {
        std::string board(layout_name(layout));
        Lines listings = example_listings(board);
        // With no listings the loop below would pass without having compared anything.
        ASSERT_FALSE(listings.empty()) << board;
        for (const std::string& listing : listings)
            EXPECT_EQ(detect_listing_layout(listing, channel1_layout), layout) << listing;
    }
}

TEST(DetectListingLayout, TheDirxxExamplesAreOfThePcboardLayout)
{
    struct Case {
        std::string listing;
        HeaderLayout header;
    };
    const Case cases[] = {
        {"dirs/DIR1", channel1_layout},   {"dirs/DIR13", channel1_layout},
        {"wolkin/DIR1", wolkin_layout},   {"boards/DIR1", {13, 10, 30, 0}},
        {"boards/DIR2", {13, 10, 30, 0}}, {"boards/DIR3", {13, 10, 30, 0}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(detect_listing_layout(std::string(EXAMPLES_DIRECTORY) + "/" + test.listing,
                                        test.header),
                  ListingLayout::pcboard)
            << test.listing;
}

TEST(ConvertAreaListing, EachExampleListingDetectedGivesTheRecordsOfItsLayoutNamed)
{
    for (ListingLayout layout : {ListingLayout::files_bbs, ListingLayout::synchronet_filelist,
                                 ListingLayout::descript_ion})
        for (const std::string& listing : example_listings(std::string(layout_name(layout)))) {
            // Without a layout the conversion has to detect it; the second call is told.
            AreaConversion detected = convert_area(listing, std::nullopt);
            AreaConversion named = convert_area(listing, layout);
            EXPECT_EQ(detected.result.layout, layout) << listing;
            EXPECT_FALSE(detected.result.listing.error) << listing;
            // Two empty conversions would also be equal, so the named one must have records.
            EXPECT_FALSE(named.records.empty()) << listing;
            EXPECT_EQ(detected.seen(), named.seen()) << listing;
        }
}
