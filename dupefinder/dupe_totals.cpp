/*
 * Counts groups into a tally, merges tallies and turns one into a sorted summary. Areas are found
 * through chains: last_area_of_number gives the newest area of a number, and
 * earlier_area_of_number leads back to those before it. Both hold places plus 1, so they must
 * change together with areas.
 */
#include "dupefinder/dupe_totals.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace {
// Shifts the signed number to an index from 0: -32768 gives 0, 0 gives 32768 and 32767 gives
// 65535, the table's last entry.
std::uint32_t& last_area_of(DupeTally& tally, std::int16_t area_number)
{
    return tally.last_area_of_number[area_number - std::numeric_limits<std::int16_t>::min()];
}

// The area's totals, new ones when the area has none yet.
AreaTotals& area_of(DupeTally& tally, std::int16_t area_number, std::string_view area_name)
{
    std::uint32_t& last = last_area_of(tally, area_number);
    for (std::uint32_t place = last; place != 0; place = tally.earlier_area_of_number[place - 1])
        if (tally.areas[place - 1].area_name == area_name)
            return tally.areas[place - 1];
    tally.areas.push_back({area_number, area_name});
    // The old head must be saved before it is overwritten. If number 5 comes first as "A" and then
    // as "B", "A" stores 0 and the head becomes 1; "B" then stores 1 and the head becomes 2.
    tally.earlier_area_of_number.push_back(last);
    last = static_cast<std::uint32_t>(tally.areas.size());
    return tally.areas.back();
}
} // namespace

void count_group(DupeTally& tally, std::span<const DupeMember> members, std::size_t kept)
{
    ++tally.totals.groups;
    for (std::size_t position = 0; position < members.size(); ++position) {
        const DupeMember& member = members[position];
        std::uint64_t reclaimable = position == kept ? 0 : member.size_bytes.value_or(0);
        AreaTotals& area = area_of(tally, member.area_number, member.area_name);
        ++area.copies;
        area.reclaimable_bytes += reclaimable;
        ++tally.totals.copies;
        tally.totals.reclaimable_bytes += reclaimable;
    }
}

void add_tally(DupeTally& tally, const DupeTally& later_groups)
{
    tally.totals.groups += later_groups.totals.groups;
    tally.totals.copies += later_groups.totals.copies;
    tally.totals.reclaimable_bytes += later_groups.totals.reclaimable_bytes;
    tally.totals.reclaimable_bytes_by_content += later_groups.totals.reclaimable_bytes_by_content;
    for (const AreaTotals& later : later_groups.areas) {
        AreaTotals& area = area_of(tally, later.area_number, later.area_name);
        area.copies += later.copies;
        area.reclaimable_bytes += later.reclaimable_bytes;
    }
}

void clear_tally(DupeTally& tally)
{
    tally.totals = {};
    // Resets only the entries in use rather than all 65536, so it must run while areas still lists
    // their numbers.
    for (const AreaTotals& area : tally.areas)
        last_area_of(tally, area.area_number) = 0;
    tally.areas.clear();
    tally.earlier_area_of_number.clear();
}

DupeSummary summary_of(DupeTally tally)
{
    // Sorting breaks the places that the chains hold, so it works on the tally passed by value,
    // and only totals and areas leave it.
    std::sort(tally.areas.begin(), tally.areas.end(),
              [](const AreaTotals& one, const AreaTotals& other) {
                  return std::tie(one.area_number, one.area_name) <
                         std::tie(other.area_number, other.area_name);
              });
    return {tally.totals, std::move(tally.areas)};
}
