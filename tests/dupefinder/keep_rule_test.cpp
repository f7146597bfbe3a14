/*
 * Checks which member of a duplicate group each keep rule selects, and the option names of the
 * rules. Groups are written as tables and read back as members, so blank or malformed fields pass
 * through the same reading as real records. Each group is then judged under all three rules at
 * once, because a tie under one rule is often decided differently under another.
 */
#include "dupefinder/keep_rule.h"

#include "tests/dupefinder/dupe_groups_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

namespace {
TEST(KeepRule, IsNamedAsItsOptionValue)
{
    struct Case {
        std::string_view name;
        std::optional<KeepRule> rule;
    };
    // The match is exact: neither the spelling of the enumerator with an underscore, nor a
    // capital, nor a trailing blank is accepted.
    const Case cases[] = {
        {"newest", KeepRule::newest},
        {"largest", KeepRule::largest},
        {"first-area", KeepRule::first_area},
        {"first_area", std::nullopt},
        {"Newest", std::nullopt},
        {"", std::nullopt},
        {"newest ", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keep_rule_named(c.name), c.rule) << c.name;
}

// The kept position under each rule of one group made of the members in report order.
struct KeptPositions {
    // Positions count from 0 within the group. They equal the record numbers here only because the
    // whole table forms one group.
    std::size_t newest;
    std::size_t largest;
    std::size_t first_area;
};

KeptPositions kept_positions_of(const std::vector<TestRecord>& members)
{
    // Each call writes the table anew, so the caller must have a temporary directory in place.
    BoundTable table = bound_table_of(members);
    std::vector<DupeMember> group;
    for (std::uint32_t record = 0; record < members.size(); ++record)
        group.push_back(read_dupe_member(table, record));
    return {kept_member(group, KeepRule::newest), kept_member(group, KeepRule::largest),
            kept_member(group, KeepRule::first_area)};
}

TEST(KeepRule, EachRuleKeepsItsOwnMemberOfAGroupThatTellsThemApart)
{
    TemporaryDirectory directory;
    // The largest, the newest and the first-area member are three different ones, so a rule that
    // fell back on another rule's order would return the wrong position.
    KeptPositions kept = kept_positions_of({
        member_of("  2", "   90000", "19930101"), // the largest
        member_of("  3", "     500", "19940601"), // the newest
        member_of("  1", "     100", "19920101"), // in the first area
    });
    EXPECT_EQ(kept.newest, 1u);
    EXPECT_EQ(kept.largest, 0u);
    EXPECT_EQ(kept.first_area, 2u);
}

TEST(KeepRule, TiesFallToTheNextPreferenceAndLastToReportOrder)
{
    TemporaryDirectory directory;
    struct Case {
        const char* what;
        std::vector<TestRecord> members;
        KeptPositions kept;
    };
    // Newest compares date, size and then area, while largest compares size, date and then area.
    // First area looks at the area number alone. What is still equal goes to the earlier member.
    // With areas 3 and 2 and all else equal, each rule keeps position 1. With both members in area
    // 4, first area keeps position 0 although position 1 is larger and newer.
    const Case cases[] = {
        {"equal dates: the larger size",
         {member_of("  1", "     100", "19940101"), member_of("  2", "     200", "19940101")},
         {1, 1, 0}},
        {"equal dates and sizes: the lower area",
         {member_of("  3", "     100", "19940101"), member_of("  2", "     100", "19940101")},
         {1, 1, 1}},
        {"all equal: the first in report order",
         {member_of("  2", "     100", "19940101"), member_of("  2", "     100", "19940101")},
         {0, 0, 0}},
        {"equal sizes: the later date",
         {member_of("  1", "     500", "19900101"), member_of("  2", "     500", "19950101")},
         {1, 1, 0}},
        {"equal areas: report order, not size or date",
         {member_of("  4", "     100", "19900101"), member_of("  4", "     900", "19950101")},
         {1, 1, 0}},
        {"days and months count below the year",
         {member_of("  1", "     100", "19940130"), member_of("  2", "     100", "19940201"),
          member_of("  3", "     100", "19931231")},
         {1, 1, 0}},
        {"a date that is not real ranks below every real one",
         {member_of("  1", "     100", "19940231"), member_of("  2", "     100", "19800101")},
         {1, 1, 0}},
        {"a size that is not a number ranks below size 0",
         {member_of("  1", "     N/A", "19940101"), member_of("  2", "       0", "19940101")},
         {1, 1, 0}},
        {"a negative size is no size",
         {member_of("  1", "      -5", "19940101"), member_of("  2", "       0", "19940101")},
         {1, 1, 0}},
        {"a negative area number is the lowest",
         {member_of("  0", "     100", "19940101"), member_of(" -7", "     100", "19940101")},
         {1, 1, 1}},
        {"one member", {member_of("  1", "     100", "19940101")}, {0, 0, 0}},
    };
    // In the case of days and months, 1 February 1994 beats 30 January despite its lower day, and
    // 31 December 1993 loses despite its higher month. In the case of the unreal date, 31 February
    // 1994 loses to 1980 because it counts as no date at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeptPositions kept = kept_positions_of(c.members);
        EXPECT_EQ(kept.newest, c.kept.newest);
        EXPECT_EQ(kept.largest, c.kept.largest);
        EXPECT_EQ(kept.first_area, c.kept.first_area);
    }
}
} // namespace
