#pragma once
// The prune plan of the report's groups, made from the check against the disk: each group's
// members in report order, the copy that the keep rule keeps among those on disk, and the
// decision over every other copy with its entry line in its area's listing.

#include "dupefinder/disk_context.h"
#include "dupefinder/dupe_groups.h"
#include "dupefinder/prune_plan.h"
#include "dupefinder/table_reader.h"

// The plan of every group; the heading names the keep rule and the protected areas.
PrunePlan build_prune_plan(const BoundTable& table, const DupeGroups& groups,
                           const DiskContext& disk, PlanHeading heading);
