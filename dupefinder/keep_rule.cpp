/*
 * Picks the member to keep in one pass, by giving each a Preference and holding on to the highest.
 * Arrays compare element by element, so a later element counts only when those before it are
 * equal.
 */
#include "dupefinder/keep_rule.h"

#include <array>
#include <cstdint>

namespace {
// What a rule looks at, most important first; the higher wins.
using Preference = std::array<std::int64_t, 3>;

constexpr std::int64_t unknown = -1;

std::int64_t date_rank(const std::optional<CalendarDate>& date)
{
    // Year 1996, month 5, day 17 gives 19960517, so later dates rank higher; a missing date ranks
    // below them.
    return date ? date->year * 10000 + date->month * 100 + date->day : unknown;
}

Preference preference(KeepRule keep_rule, const DupeMember& member)
{
    std::int64_t date = date_rank(member.date);
    std::int64_t size = member.size_bytes ? std::int64_t{*member.size_bytes} : unknown;
    // Negated so that the lower area number wins.
    std::int64_t lower_area = -std::int64_t{member.area_number};
    switch (keep_rule) {
    case KeepRule::newest:
        return {date, size, lower_area};
    case KeepRule::largest:
        return {size, date, lower_area};
    case KeepRule::first_area:
        break;
    }
    return {lower_area, 0, 0};
}
} // namespace

std::size_t kept_member(std::span<const DupeMember> members, KeepRule keep_rule)
{
    std::size_t kept = 0;
    Preference best = preference(keep_rule, members[0]);
    for (std::size_t position = 1; position < members.size(); ++position) {
        Preference candidate = preference(keep_rule, members[position]);
        // On a full tie the earlier member stays.
        if (candidate > best) {
            best = candidate;
            kept = position;
        }
    }
    return kept;
}
