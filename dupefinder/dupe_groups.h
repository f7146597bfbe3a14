#pragma once
// The suspect groups as the report lists them: every member's record number in report order,
// and where each group ends: 4 bytes a suspect and 4 a group.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Filled by the scan, one member at a time; read by the exports.
struct DupeGroups {
    std::vector<std::uint32_t> record_numbers; // every suspect, in report order
    std::vector<std::uint32_t> group_ends;     // per group, the position after its last member
};

// Adds a member to the group being reported.
void add_group_member(DupeGroups& groups, std::uint32_t record_number);

// Ends the group being reported, as its separator line does.
void close_group(DupeGroups& groups);

std::size_t group_count(const DupeGroups& groups);

// The record numbers of one group's members, in report order; groups count from 0.
std::span<const std::uint32_t> group_members(const DupeGroups& groups, std::size_t group);
