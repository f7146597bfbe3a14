/*
 * Keeps all groups back to back in one array and their end offsets in another; closing a group
 * seals the members added since the last close.
 */
#include "dupefinder/dupe_groups.h"

void add_group_member(DupeGroups& groups, std::uint32_t record_number)
{
    groups.record_numbers.push_back(record_number);
}

void close_group(DupeGroups& groups)
{
    groups.group_ends.push_back(static_cast<std::uint32_t>(groups.record_numbers.size()));
}

std::size_t group_count(const DupeGroups& groups)
{
    return groups.group_ends.size();
}

std::span<const std::uint32_t> group_members(const DupeGroups& groups, std::size_t group)
{
    // With ends 2 and 5, group 1 starts at 2 and spans 3 records.
    std::size_t start = group == 0 ? 0 : groups.group_ends[group - 1];
    std::span<const std::uint32_t> all(groups.record_numbers);
    return all.subspan(start, groups.group_ends[group] - start);
}
