/*
 * Builds the prune plan in one walk over the duplicate groups. For each group, all members are
 * first turned into copies with the facts of their files, then the copy to keep is chosen among
 * those with a file, and then the others are decided in report order. Each decision is given the
 * files already marked for removal in the same group, so the order of the copies matters. The
 * listings are shared by all groups of a run, and the totals are worked out last, from the
 * finished groups.
 */
#include "dupefinder/plan_building.h"

#include "dupefinder/group_walk.h"
#include "dupefinder/plan_listings.h"
#include "filebase/area_lookup.h"
#include "filebase/member_on_disk.h"
#include "filebase/utf8_text.h"

#include <algorithm>

namespace {
// What the building of one group takes from the whole run.
struct PlanSources {
    // The context and the heading are borrowed and must outlive this struct; the listings are its
    // own, and looking up an entry needs them non-const.
    const DiskContext& disk;
    const PlanHeading& heading;
    PlanListings listings;
};

std::optional<PlanFile> plan_file_of(const PlanSources& sources, std::uint32_t record)
{
    const DiskCheck& check = sources.disk.check;
    const DiskFile* file = disk_file_of_record(check, record);
    if (file == nullptr)
        return std::nullopt;
    // The path is joined first, for example uploads and A.ZIP to uploads/A.ZIP, and then made
    // absolute against the listing directory.
    std::string path = absolute_path(check.directories[file->directory].path + "/" + file->name,
                                     sources.heading.listing_directory);
    // The last flag is worked out from the raw path, not from the displayable text, which may
    // differ from it.
    return PlanFile{displayable_utf8(path),
                    file->stamp.size_bytes,
                    file->stamp.modified_nanoseconds,
                    file->stamp.device,
                    file->stamp.inode,
                    file->content,
                    utf8_character_count(path).has_value()};
}

// The record's area as the map keys it; a record of no mapped area by the table's number.
PlanCopy plan_copy_of(const PlanSources& sources, std::uint32_t record)
{
    std::int32_t area = sources.disk.check.record_areas[record];
    const ListedFile& listed = sources.disk.records[record];
    // Such a copy gets no file, so it can never be the one to keep. An area number that cannot be
    // read gives the key 0.
    if (area == no_mapped_area)
        return {listed_name(listed), std::to_string(area_number(listed.dno).value_or(0)),
                area_name_text(listed.directory), std::nullopt};
    return {listed_name(listed), area_key_of(sources.disk, static_cast<std::uint32_t>(area)),
            sources.disk.check.area_names[static_cast<std::size_t>(area)],
            plan_file_of(sources, record)};
}

std::optional<PlanListing> plan_listing_of(PlanSources& sources, std::uint32_t record)
{
    std::int32_t area = sources.disk.check.record_areas[record];
    if (area == no_mapped_area)
        return std::nullopt;
    return listing_of_record(sources.listings, static_cast<std::uint32_t>(area),
                             sources.disk.records[record]);
}

// Keys are compared as exact text: a protected key 3 matches the area key 3, but not 03.
bool is_protected(const PlanSources& sources, const PlanCopy& copy)
{
    const std::vector<std::string>& keys = sources.heading.protected_areas;
    return std::find(keys.begin(), keys.end(), copy.area_key) != keys.end();
}

// The position of the member to keep: the keep rule's among the members on disk.
std::optional<std::size_t> kept_position(const GroupWalk& walk, const std::vector<PlanCopy>& copies)
{
    // The two lists run in parallel and lead back to the full group. With files only at positions
    // 1 and 3, positions holds 1 and 3, and a kept_member result of 1 means position 3.
    std::vector<DupeMember> on_disk;
    std::vector<std::size_t> positions;
    for (std::size_t position = 0; position < copies.size(); ++position)
        if (copies[position].file) {
            on_disk.push_back(walk.members[position]);
            positions.push_back(position);
        }
    if (on_disk.empty())
        return std::nullopt;
    return positions[kept_member(on_disk, walk.keep_rule)];
}

PlannedGroup plan_group(PlanSources& sources, const GroupWalk& walk)
{
    PlannedGroup group{walk.group_number, listed_name(sources.disk.records[walk.records.front()])};
    std::vector<PlanCopy> copies;
    for (std::uint32_t record : walk.records)
        copies.push_back(plan_copy_of(sources, record));
    std::optional<std::size_t> kept = kept_position(walk, copies);
    // kept_position picks only copies with a file, so group.keep->file can be dereferenced below
    // whenever group.keep is set.
    if (kept)
        group.keep = copies[*kept];
    // Reserved, so that the files of the copies removed stay where removed points.
    group.copies.reserve(copies.size());
    std::vector<const PlanFile*> removed;
    for (std::size_t position = 0; position < copies.size(); ++position) {
        // An empty kept equals no position, so in a group without a file on disk every copy is
        // decided.
        if (position == kept)
            continue;
        // The copy is moved out here, so from now on only planned.copy may be read.
        PlannedCopy planned{std::move(copies[position]),
                            plan_listing_of(sources, walk.records[position])};
        planned.decision = decide_copy({planned.copy.file ? &*planned.copy.file : nullptr,
                                        group.keep ? &*group.keep->file : nullptr,
                                        is_protected(sources, planned.copy), removed,
                                        planned.listing ? &*planned.listing : nullptr});
        // The copy is stored before its file's address is taken, because planned ends with this
        // pass of the loop. A remove decision must come only for a copy with a file, since that
        // file is dereferenced.
        group.copies.push_back(std::move(planned));
        if (group.copies.back().decision.action == PlanAction::remove)
            removed.push_back(&*group.copies.back().copy.file);
    }
    return group;
}
} // namespace

PrunePlan build_prune_plan(const BoundTable& table, const DupeGroups& groups,
                           const DiskContext& disk, PlanHeading heading)
{
    PrunePlan plan{std::move(heading)};
    // The sources refer to plan.heading, not to the parameter, which has been moved from.
    PlanSources sources{disk, plan.heading, {disk.map, plan.heading.listing_directory}};
    GroupWalk walk = walk_groups(table, groups, plan.heading.keep_rule, 0, group_count(groups));
    while (read_next_group(walk))
        plan.groups.push_back(plan_group(sources, walk));
    plan.totals = plan_totals(plan.groups);
    return plan;
}
