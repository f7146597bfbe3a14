/*
 * Walks a range of groups, reading each one's members from the table and choosing the one to keep.
 * Every step first asks for records further on, then refills the walk's members, so a caller must
 * finish with one group before reading the next.
 */
#include "dupefinder/group_walk.h"

#include "dupefinder/table_cursor.h"

#include <algorithm>

namespace {
// The members are read out of table order: each is asked for this many members before it is
// read, so that the reads of the records overlap.
constexpr std::size_t members_fetched_ahead = 32;

void fetch_members_ahead(GroupWalk& walk, std::size_t read_end)
{
    std::size_t walk_end = walk.groups.group_ends[walk.end_group - 1];
    std::size_t wanted_end = std::min(read_end + members_fetched_ahead, walk_end);
    // fetched_end only grows, so no position is asked for twice. After a first group of 3 members
    // it is 35; a second group of 2 asks only for positions 35 and 36, if the walk reaches that
    // far.
    for (; walk.fetched_end < wanted_end; ++walk.fetched_end)
        fetch_record(walk.table, walk.groups.record_numbers[walk.fetched_end]);
}
} // namespace

GroupWalk walk_groups(const BoundTable& table, const DupeGroups& groups, KeepRule keep_rule,
                      std::size_t first_group, std::size_t end_group)
{
    GroupWalk walk{table, groups, keep_rule, first_group, end_group};
    // An empty range may have no first group to look up.
    if (first_group < end_group)
        walk.fetched_end = group_members(groups, first_group).data() - groups.record_numbers.data();
    return walk;
}

bool read_next_group(GroupWalk& walk)
{
    if (walk.next_group >= walk.end_group)
        return false;
    walk.records = group_members(walk.groups, walk.next_group);
    walk.group_number = ++walk.next_group;
    std::size_t read_end =
        walk.records.data() - walk.groups.record_numbers.data() + walk.records.size();
    fetch_members_ahead(walk, read_end);
    walk.members.clear();
    for (std::uint32_t record : walk.records)
        walk.members.push_back(read_dupe_member(walk.table, record));
    walk.kept = kept_member(walk.members, walk.keep_rule);
    return true;
}
