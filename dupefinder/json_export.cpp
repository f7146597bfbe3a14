#include "dupefinder/json_export.h"

#include "dupefinder/dupe_member.h"
#include "dupefinder/dupe_totals.h"
#include "platform/code_page_437.h"

#include <nlohmann/json.hpp>

namespace {
// Objects keep their keys in the order written.
using Json = nlohmann::ordered_json;

template <typename Value> Json value_or_null(const std::optional<Value>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

Json member_object(std::size_t group_number, const DupeMember& member, bool kept)
{
    std::optional<std::string> date;
    if (member.date)
        date = iso_date_text(*member.date);
    return {{"group", group_number},
            {"name", glyphs_in_utf8(member.name)},
            {"ext", glyphs_in_utf8(member.ext)},
            {"area_number", member.area_number},
            {"area_name", glyphs_in_utf8(member.area_name)},
            {"size", value_or_null(member.size_bytes)},
            {"date", value_or_null(date)},
            {"description", glyphs_in_utf8(member.description)},
            {"keep", kept}};
}

Json group_object(const BoundTable& table, const DupeGroups& groups, std::size_t group,
                  KeepRule keep_rule)
{
    std::span<const std::uint32_t> members = group_members(groups, group);
    std::size_t kept = kept_member(table, members, keep_rule);
    Json member_list = Json::array();
    for (std::size_t position = 0; position < members.size(); ++position)
        member_list.push_back(
            member_object(group + 1, read_dupe_member(table, members[position]), position == kept));
    return {{"members", std::move(member_list)}};
}

Json totals_object(const DupeTotals& totals)
{
    return {{"groups", totals.groups},
            {"suspects", totals.suspects},
            {"reclaimable_bytes", totals.reclaimable_bytes}};
}

Json area_list(const std::vector<AreaTotals>& areas)
{
    Json list = Json::array();
    for (const AreaTotals& area : areas)
        list.push_back({{"area_number", area.area_number},
                        {"area_name", glyphs_in_utf8(area.area_name)},
                        {"suspects", area.suspects},
                        {"reclaimable_bytes", area.reclaimable_bytes}});
    return list;
}

std::string_view match_name(MatchMode match_mode)
{
    return match_mode == MatchMode::short_name ? "short" : "full";
}
} // namespace

void write_json_export(ExportSink& sink, const BoundTable& table, const DupeGroups& groups,
                       KeepRule keep_rule, MatchMode match_mode)
{
    // The object's frame is fixed text; every value in it is written by the library.
    write_to_sink(sink, "{\"records\":" + Json(table.record_count).dump());
    write_to_sink(sink, ",\"match\":" + Json(match_name(match_mode)).dump());
    write_to_sink(sink, ",\"groups\":[");
    for (std::size_t group = 0; group < group_count(groups); ++group) {
        write_to_sink(sink, group == 0 ? "\n" : ",\n");
        write_to_sink(sink, group_object(table, groups, group, keep_rule).dump());
    }
    DupeSummary summary = summarise_dupes(table, groups, keep_rule);
    write_to_sink(sink, "\n],\"totals\":" + totals_object(summary.totals).dump());
    write_to_sink(sink, ",\"areas\":" + area_list(summary.areas).dump() + "}\n");
}
