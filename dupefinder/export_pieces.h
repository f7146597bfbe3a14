#pragma once
// The groups of an export made into its text in pieces on worker threads, each piece a run of
// groups, and handed to the export's sink in report order by the calling thread.

#include "dupefinder/disk_context.h"
#include "dupefinder/dupe_groups.h"
#include "dupefinder/dupe_totals.h"
#include "dupefinder/export_sink.h"
#include "dupefinder/group_walk.h"
#include "dupefinder/keep_rule.h"
#include "dupefinder/table_reader.h"

#include <string>

// Appends the group that the walk read last as the export's format writes it.
using GroupFormat = void (*)(std::string& text, const GroupWalk& walk);

// What every export writes its groups from; the table and the groups outlive it.
struct ExportedGroups {
    const BoundTable& table;
    const DupeGroups& groups;
    KeepRule keep_rule;
    int thread_count = 1;              // the calling thread among them
    const DiskContext* disk = nullptr; // when the files on disk were checked
};

// Writes every group into the sink, in report order, and counts them. Once a block could not
// be written no more pieces are made.
DupeTally write_groups(ExportSink& sink, const ExportedGroups& exported, GroupFormat format);
