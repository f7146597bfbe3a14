/*
 * Checks the area map template made from a table's areas: its exact text, and that filling in the
 * directories gives a map that finds the area of each record with a number that can be mapped.
 */
#include "filebase/areas_template.h"

#include "filebase/area_lookup.h"
#include "tests/filebase/file_base_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {
using testing::ElementsAre;

const std::vector<TestListing> board_listings = {
    {"A", 1, "ARCHIVERS"}, {"B", 1, "ARCHIVERS"}, {"C", 12, "NEW FILES"}, {"D", 12, "OLD FILES"},
    {"E", 0, "NO NUMBER"}, {"F", 7, ""},          {"G", 3, "CAF\x90"},
};

TEST(AreasTemplate, ACommentedLineForEveryAreaOfTheTableWithItsKeyAndName)
{
    ListedRecords listed(board_listings);
    // Areas come in the order of their first records. Only 12 has two names and needs the name in
    // its key; for 1 the number is enough, as both its records have the same name.
    EXPECT_EQ(
        area_map_template(table_areas(listed.records())),
        "# Area map for pairscan --areas=FILE: one area a line, its fields separated by tabs:\n"
        "# the area key, the directory of its files, and optionally its listing and its full\n"
        "# name. Directories and listings are absolute or relative to the listing directory.\n"
        "# To check an area, remove the # before it and fill in its directory after the key.\n"
        "#1\t\t\tARCHIVERS\n"
        "#12/NEW FILES\t\t\tNEW FILES\n"
        "#12/OLD FILES\t\t\tOLD FILES\n"
        "# The area 0 (NO NUMBER) cannot be mapped: area keys run from 1 to 999.\n"
        "#7\t\n"
        "#3\t\t\tCAF\xc3\x89\n");
}

TEST(AreasTemplate, FilledInItMapsEveryRecordOfTheTableThatCanBeMapped)
{
    TemporaryDirectory directory;
    ListedRecords listed(board_listings);
    std::string map_text;
    std::string filled = area_map_template(table_areas(listed.records()));
    for (std::size_t start = 0, end; start < filled.size(); start = end + 1) {
        end = filled.find('\n', start);
        std::string line = filled.substr(start, end - start);
        // Only lines with a tab stand for an area, which passes over the heading and the note on
        // area 0. "#7\t" becomes "7\tdir", and "#1\t\t\tARCHIVERS" becomes "1\tdir\t\tARCHIVERS".
        if (line.starts_with("#") && line.find('\t') != std::string::npos)
            map_text +=
                line.substr(1, line.find('\t')) + "dir" + line.substr(line.find('\t') + 1) + "\n";
    }
    AreaMap map = area_map_of(map_text);
    // The indexes follow the order of the filled-in lines, so number 7 is area 3 and number 3 is
    // area 4.
    EXPECT_THAT(mapped_areas_of_records(map, listed.records()),
                ElementsAre(0, 0, 1, 2, no_mapped_area, 3, 4));
}
} // namespace
