#pragma once
// The dupe groups read for an export, one after the other in report order: each group's members
// as the exports show them and the one that the keep rule keeps.

#include "dupefinder/disk_context.h"
#include "dupefinder/dupe_groups.h"
#include "dupefinder/dupe_member.h"
#include "dupefinder/keep_rule.h"
#include "dupefinder/table_reader.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Owned by whoever reads the groups; the table and the groups outlive it.
struct GroupWalk {
    const BoundTable& table;
    const DupeGroups& groups;
    KeepRule keep_rule;
    std::size_t next_group = 0;               // counted from 0
    std::size_t end_group = 0;                // the group after the last one to read
    std::size_t group_number = 0;             // of the group read last, from 1
    std::span<const std::uint32_t> records{}; // its members' record numbers
    std::vector<DupeMember> members{};        // its members
    std::size_t kept = 0;                     // the position of the member to keep
    std::size_t fetched_end = 0;       // the members, counted over all groups, asked for so far
    const DiskContext* disk = nullptr; // when the files on disk were checked
};

// A walk over the groups from first_group up to, not including, end_group.
GroupWalk walk_groups(const BoundTable& table, const DupeGroups& groups, KeepRule keep_rule,
                      std::size_t first_group, std::size_t end_group);

// Reads the next group; false when every group of the walk has been read.
bool read_next_group(GroupWalk& walk);
