#pragma once
// What the dupe groups amount to, in all and per area: how many groups and copies, and the
// bytes that removing every member but the kept one would free; counted group by group as an
// export reads them.

#include "dupefinder/dupe_member.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Copies are the files in dupe groups: every member of a group, the kept one included, as the
// report gives each its line; reclaimable bytes are the sizes of the members not kept, 0 for one
// without a size.
struct DupeTotals {
    std::uint64_t groups = 0;
    std::uint64_t copies = 0;
    std::uint64_t reclaimable_bytes = 0;
    // Of the members' files on disk that hold the kept member's content: counted only when
    // the files on disk were checked, and then shown beside the figure by name.
    std::uint64_t reclaimable_bytes_by_content = 0;
};

constexpr std::string_view reclaimable_by_content_key = "reclaimable_bytes_by_content";
constexpr std::string_view reclaimable_by_content_label = "Reclaimable bytes confirmed by content";

// The totals as the exports name them, in their order: the JSON's key and the text's label.
struct TotalName {
    std::uint64_t DupeTotals::*value;
    std::string_view key;
    std::string_view label;
};

constexpr std::array<TotalName, 3> total_names = {{
    {&DupeTotals::groups, "groups", "Groups"},
    {&DupeTotals::copies, "copies", "Copies in dupe groups"},
    {&DupeTotals::reclaimable_bytes, "reclaimable_bytes", "Reclaimable bytes"},
}};

// An area is its number and its name together: the sections of a one-file listing share a
// number but not a name.
struct AreaTotals {
    std::int16_t area_number = 0;
    std::string_view area_name; // as stored, without trailing blanks
    std::uint64_t copies = 0;
    std::uint64_t reclaimable_bytes = 0;
};

// Owned by the export that counts the groups; the bound table outlives it.
struct DupeTally {
    DupeTotals totals;
    std::vector<AreaTotals> areas; // in the order their first copies came
    // Per area number, from the lowest one up: the place in areas, plus 1, of the last area of
    // that number to come; 0 for none yet.
    std::vector<std::uint32_t> last_area_of_number = std::vector<std::uint32_t>(1 << 16);
    // Per area: the place, plus 1, of the area of its number that came before it; 0 for none.
    std::vector<std::uint32_t> earlier_area_of_number{};
};

// Counts one group: its members in report order and the position of the one kept.
void count_group(DupeTally& tally, std::span<const DupeMember> members, std::size_t kept);

// Adds what a tally of later groups counted.
void add_tally(DupeTally& tally, const DupeTally& later_groups);

// Back to nothing counted.
void clear_tally(DupeTally& tally);

struct DupeSummary {
    DupeTotals totals;
    std::vector<AreaTotals> areas; // every area that holds a copy, by number, then name
};

DupeSummary summary_of(DupeTally tally);
