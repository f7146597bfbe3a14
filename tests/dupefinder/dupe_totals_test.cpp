/*
 * Checks the totals gathered while walking duplicate groups: groups, copies and reclaimable bytes
 * overall, and the same per area. Each test binds a table, walks its groups under a keep rule and
 * feeds every group with its kept position to one DupeTally, which is turned into a summary at the
 * end. The expected bytes follow from which member a rule keeps, so the same groups give other
 * sums under each rule.
 */
#include "dupefinder/dupe_totals.h"

#include "dupefinder/group_walk.h"
#include "tests/dupefinder/dupe_groups_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

namespace {
// Extends member_of with an area name, so that records can share an area number and still differ
// in area.
TestRecord record_in(std::string dno, std::string directory, std::string size, std::string filedate)
{
    TestRecord record = member_of(dno, size, filedate);
    record.directory = directory;
    return record;
}

// Every group counted as an export reads them.
DupeSummary summarise_dupes(const BoundTable& table, const DupeGroups& groups, KeepRule keep_rule)
{
    DupeTally tally;
    GroupWalk walk = walk_groups(table, groups, keep_rule, 0, group_count(groups));
    while (read_next_group(walk))
        count_group(tally, walk.members, walk.kept);
    // The tally is given up here, so nothing can be counted into it afterwards.
    return summary_of(std::move(tally));
}

// Two groups over four areas, two of which share the number 7 but not the name; one size is
// not a number.
std::vector<TestRecord> two_groups_over_four_areas()
{
    return {
        record_in("  7", "GAMES", "    1000", "19940101"),   // 0: kept by newest
        record_in("  2", "UTILS", "    3000", "19930101"),   // 1: kept by largest
        record_in("  7", "GAMES 2", "     400", "19920101"), // 2
        record_in("  2", "UTILS", "     N/A", "19940301"),   // 3: kept by newest
        record_in("  5", "TEXTS", "      60", "19900101"),   // 4: kept by largest
    };
}

struct TotalsCase {
    KeepRule rule;
    DupeTotals totals;
    std::vector<AreaTotals> areas;
};

TEST(DupeTotals, CountEveryMemberAndTheBytesOfTheMembersNotKeptPerNumberAndName)
{
    TemporaryDirectory directory;
    BoundTable table = bound_table_of(two_groups_over_four_areas());
    DupeGroups groups = groups_of({{0, 1, 2}, {3, 4}});
    // Newest keeps records 0 and 3, leaving 3000 + 400 + 60 = 3460 bytes. Largest keeps 1 and 4,
    // leaving 1000 + 400, and record 3 adds 0 because N/A is no size. First area keeps 1 and 3,
    // both in area 2, leaving 1000 + 400 + 60. The areas are expected by number and then by name,
    // so GAMES comes before GAMES 2 under the shared 7.
    const TotalsCase cases[] = {
        {KeepRule::newest,
         {2, 5, 3000 + 400 + 60},
         {{2, "UTILS", 2, 3000}, {5, "TEXTS", 1, 60}, {7, "GAMES", 1, 0}, {7, "GAMES 2", 1, 400}}},
        {KeepRule::largest,
         {2, 5, 1000 + 400 + 0},
         {{2, "UTILS", 2, 0}, {5, "TEXTS", 1, 0}, {7, "GAMES", 1, 1000}, {7, "GAMES 2", 1, 400}}},
        {KeepRule::first_area,
         {2, 5, 1000 + 400 + 60},
         {{2, "UTILS", 2, 0}, {5, "TEXTS", 1, 60}, {7, "GAMES", 1, 1000}, {7, "GAMES 2", 1, 400}}},
    };
    for (const TotalsCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rule));
        DupeSummary summary = summarise_dupes(table, groups, c.rule);
        EXPECT_EQ(summary.totals.groups, c.totals.groups);
        EXPECT_EQ(summary.totals.copies, c.totals.copies);
        EXPECT_EQ(summary.totals.reclaimable_bytes, c.totals.reclaimable_bytes);
        // The loop below indexes the summary by the expected count, so a difference in length must
        // end the test first.
        ASSERT_EQ(summary.areas.size(), c.areas.size());
        for (std::size_t area = 0; area < c.areas.size(); ++area) {
            SCOPED_TRACE(c.areas[area].area_number);
            EXPECT_EQ(summary.areas[area].area_number, c.areas[area].area_number);
            EXPECT_EQ(summary.areas[area].area_name, c.areas[area].area_name);
            EXPECT_EQ(summary.areas[area].copies, c.areas[area].copies);
            EXPECT_EQ(summary.areas[area].reclaimable_bytes, c.areas[area].reclaimable_bytes);
        }
    }
}

TEST(DupeTotals, NoGroupsGiveZerosAndNoArea)
{
    TemporaryDirectory directory;
    BoundTable table = bound_table_of(two_groups_over_four_areas());
    // The table still holds five records. Only members of groups are counted, so none of them
    // reaches the totals or the areas.
    DupeSummary summary = summarise_dupes(table, DupeGroups{}, KeepRule::newest);
    EXPECT_EQ(summary.totals.groups, 0u);
    EXPECT_EQ(summary.totals.copies, 0u);
    EXPECT_EQ(summary.totals.reclaimable_bytes, 0u);
    EXPECT_TRUE(summary.areas.empty());
}
} // namespace
