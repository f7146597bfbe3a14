/*
 * Builds the tables and groups that the export tests share: records go through a table file on
 * disk, while groups are put together directly from record numbers.
 */
#include "tests/dupefinder/dupe_groups_fixture.h"

#include <gtest/gtest.h>

BoundTable bound_table_of(const std::vector<TestRecord>& records)
{
    write_table(records);
    BoundTable table;
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_EQ(load_table("BBS_DIRS.DBF", table), FatalError::none);
    return table;
}

DupeGroups groups_of(const std::vector<std::vector<std::uint32_t>>& members_of_groups)
{
    DupeGroups groups;
    // Record numbers count from 0, and close_group ends each group before the next begins.
    for (const std::vector<std::uint32_t>& members : members_of_groups) {
        for (std::uint32_t record_number : members)
            add_group_member(groups, record_number);
        close_group(groups);
    }
    return groups;
}

TestRecord member_of(std::string dno, std::string size, std::string filedate)
{
    return {.filename = "ALPHA", .dno = dno, .size = size, .filedate = filedate};
}

// One size is no number and one date does not exist, to test empty fields.
std::vector<TestRecord> two_groups_in_two_areas()
{
    return {
        {"ALPHA", "ZIP", "  1", "UPLOADS", "    1024", "19931231", "A file"},
        {"ALPHA", "ARJ", " 12", "GAMES", "     512", "19940231", "Same, \"better\""},
        {"BETA", "ZIP", "  1", "UPLOADS", "     N/A", "19940105", "Beta"},
        {"BETA", "ZIP", " 12", "GAMES", "     300", "19940104", "Beta too"},
    };
}
