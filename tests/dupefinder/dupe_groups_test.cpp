/*
 * Checks that records added group by group come back apart, each group with its own length and its
 * members in the order they were added, not sorted by record number.
 */
#include "dupefinder/dupe_groups.h"

#include "tests/dupefinder/dupe_groups_fixture.h"

#include <gtest/gtest.h>

namespace {
std::vector<std::uint32_t> members_of(const DupeGroups& groups, std::size_t group)
{
    std::span<const std::uint32_t> members = group_members(groups, group);
    return {members.begin(), members.end()};
}

TEST(DupeGroups, EachGroupHoldsTheMembersAddedSinceTheLastOneClosed)
{
    DupeGroups groups = groups_of({{7, 3}, {1, 9, 4}, {2, 8}});
    ASSERT_EQ(group_count(groups), 3u);
    EXPECT_EQ(members_of(groups, 0), (std::vector<std::uint32_t>{7, 3}));
    EXPECT_EQ(members_of(groups, 1), (std::vector<std::uint32_t>{1, 9, 4}));
    EXPECT_EQ(members_of(groups, 2), (std::vector<std::uint32_t>{2, 8}));
    // Without any closed group the count is zero.
    EXPECT_EQ(group_count(DupeGroups{}), 0u);
}
} // namespace
