/*
 * Checks how a text map of areas is read and how table records are assigned to its areas. Apart
 * from the example boards, the maps are small files in a temporary directory, read with a base
 * directory for their relative paths. A reading gives areas and a problem text, which is empty on
 * success and is checked before the areas are looked at. The assignment gives, for each record in
 * order, an index into the map's areas.
 */
#include "filebase/area_map.h"

#include "filebase/area_lookup.h"
#include "tests/filebase/file_base_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {
using testing::ElementsAre;

// A listing that is not given shows as "-", while a full name that is not given stays empty.
std::string area_text(const MappedArea& area)
{
    return area_key_text(area.key) + "|" + area.directory + "|" + area.listing.value_or("-") + "|" +
           area.full_name + "|" + std::to_string(area.line_number);
}

TEST(AreaMap, EachLineGivesAKeyADirectoryAndMaybeAListingAndAFullName)
{
    TemporaryDirectory directory;
    write_file("areas.txt", "\xef\xbb\xbf# Areas of the board\r\n"
                            "1\t/srv/files/up/\r\n"
                            "\r\n"
                            "   \t \n"
                            "007\tgames\tlistings/dir7\tGames for DOS\n"
                            "12/NEW FILES\t../new\t\tNew files\n"
                            "12/OLD\t/srv/old\n"
                            "#13\tnot yet\n"
                            "14/\tnameless");
    AreaMapReading reading = read_area_map("areas.txt", "/bbs");
    ASSERT_EQ(reading.problem, "");
    std::vector<std::string> areas;
    for (const MappedArea& area : reading.map.areas)
        areas.push_back(area_text(area));
    EXPECT_THAT(areas, ElementsAre("1|/srv/files/up|-||2",
                                   "7|/bbs/games|/bbs/listings/dir7|Games for DOS|5",
                                   "12/NEW FILES|/bbs/../new|-|New files|6", "12/OLD|/srv/old|-||7",
                                   "14/|/bbs/nameless|-||9"));
}

TEST(AreaMap, ALineThatCannotBeReadNamesTheFileTheLineAndTheProblem)
{
    struct Case {
        std::string line;
        std::string problem;
    };
    const Case cases[] = {
        {"1", "areas.txt:2: no tab after the area key: the fields are the key, the directory, "
              "the listing and the full name, separated by tabs"},
        {"1\ta\tb\tc\td",
         "areas.txt:2: more than four fields (key, directory, listing, full name)"},
        {"0\tup", "areas.txt:2: the area key \"0\" does not begin with a number from 1 to 999"},
        {"1000\tup",
         "areas.txt:2: the area key \"1000\" does not begin with a number from 1 to 999"},
        {" 5\tup", "areas.txt:2: the area key \" 5\" does not begin with a number from 1 to 999"},
        {"x/NEWS\tup",
         "areas.txt:2: the area key \"x/NEWS\" does not begin with a number from 1 to 999"},
        {"5/ELEVEN CHAR\tup",
         "areas.txt:2: the area name of the key \"5/ELEVEN CHAR\" is longer than 10 characters"},
        {"5/NEWS \tup", "areas.txt:2: the area name of the key \"5/NEWS \" ends with a blank"},
        {"5\t", "areas.txt:2: no directory for the area \"5\""},
        {"5\tup\xff", "areas.txt:2: the line is not UTF-8 text"},
        {std::string("5\tup\0x", 6), "areas.txt:2: the line is not UTF-8 text"},
        {"3\tagain", "areas.txt:2: the area key \"3\" is given twice (first on line 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TemporaryDirectory directory;
        write_file("areas.txt", "3\tup\n" + c.line + "\n4\tdown\n");
        EXPECT_EQ(read_area_map("areas.txt", ".").problem, c.problem);
    }
}

TEST(AreaMap, AMapThatCannotBeReadOrMapsNothingIsAProblem)
{
    TemporaryDirectory directory;
    EXPECT_EQ(read_area_map("none.txt", ".").problem, "none.txt: No such file or directory");
    // A map without a single area is refused rather than read as an empty map.
    write_file("areas.txt", "# nothing yet\n\n");
    EXPECT_EQ(read_area_map("areas.txt", ".").problem,
              "areas.txt: no area is mapped: every line is blank or a comment");
}

TEST(AreaMap, TheMapsOfTheExampleBoardsAreRead)
{
    for (const char* board : {"files-bbs", "synchronet-filelist", "descript-ion"}) {
        SCOPED_TRACE(board);
        std::string root = std::string(EXAMPLES_DIRECTORY) + "/" + board;
        AreaMapReading reading = read_area_map(root + "/areas.map", root);
        EXPECT_EQ(reading.problem, "");
        EXPECT_EQ(reading.map.areas.size(), 3u);
    }
}

TEST(AreaMap, ARecordBelongsToTheAreaOfItsNumberAndNameElseOfItsNumber)
{
    TemporaryDirectory directory;
    AreaMap map = area_map_of("3\tthree\n3/NEWS\tnews\n5/CAF\xc3\x89\tcafe\n");
    ListedRecords listed({{"A", 3, "NEWS"},
                          {"B", 3, "SPORTS"},
                          {"C", 5, "CAF\x90"}, // the table's É in the PC character set
                          {"D", 5, "OTHER"},
                          {"E", 0, "NEWS"},
                          {"F", 4, "NEWS"}});
    // The map's areas are 0 for 3, 1 for 3/NEWS and 2 for 5/CAFÉ. A gets the area of its number
    // and name, and B falls back to the plain 3. D gets none, since 5 is mapped only under another
    // name, and the numbers 0 and 4 are not mapped at all.
    EXPECT_THAT(mapped_areas_of_records(map, listed.records()),
                ElementsAre(1, 0, 2, no_mapped_area, no_mapped_area, no_mapped_area));
}
} // namespace
