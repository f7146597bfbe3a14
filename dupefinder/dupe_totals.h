#pragma once
// What the dupe groups amount to, in all and per area: how many groups and suspects, and the
// bytes that removing every member but the kept one would free.

#include "dupefinder/dupe_groups.h"
#include "dupefinder/keep_rule.h"
#include "dupefinder/table_reader.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Suspects are every member of a group, the kept one included, as the report gives each its
// line; reclaimable bytes are the sizes of the members not kept, 0 for one without a size.
struct DupeTotals {
    std::uint64_t groups = 0;
    std::uint64_t suspects = 0;
    std::uint64_t reclaimable_bytes = 0;
};

struct AreaTotals {
    std::int16_t area_number = 0;
    std::string_view area_name; // of the area's first suspect in report order, as stored
    std::uint64_t suspects = 0;
    std::uint64_t reclaimable_bytes = 0;
};

// Made for an export from the groups and the bound table, which outlives it.
struct DupeSummary {
    DupeTotals totals;
    std::vector<AreaTotals> areas; // every area that holds a suspect, by ascending number
};

DupeSummary summarise_dupes(const BoundTable& table, const DupeGroups& groups, KeepRule keep_rule);
