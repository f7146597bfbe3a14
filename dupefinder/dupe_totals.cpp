#include "dupefinder/dupe_totals.h"

#include "dupefinder/dupe_member.h"

#include <map>

DupeSummary summarise_dupes(const BoundTable& table, const DupeGroups& groups, KeepRule keep_rule)
{
    DupeSummary summary;
    std::map<std::int16_t, AreaTotals> areas;
    for (std::size_t group = 0; group < group_count(groups); ++group) {
        std::span<const std::uint32_t> members = group_members(groups, group);
        std::size_t kept = kept_member(table, members, keep_rule);
        for (std::size_t position = 0; position < members.size(); ++position) {
            DupeMember member = read_dupe_member(table, members[position]);
            std::uint64_t reclaimable = position == kept ? 0 : member.size_bytes.value_or(0);
            AreaTotals& area = areas
                                   .try_emplace(member.area_number,
                                                AreaTotals{member.area_number, member.area_name})
                                   .first->second;
            ++area.suspects;
            area.reclaimable_bytes += reclaimable;
            ++summary.totals.suspects;
            summary.totals.reclaimable_bytes += reclaimable;
        }
    }
    summary.totals.groups = group_count(groups);
    for (const auto& [number, area] : areas)
        summary.areas.push_back(area);
    return summary;
}
