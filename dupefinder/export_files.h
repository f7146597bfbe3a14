#pragma once
// The exports that the command line asks for, written from the report's groups after the
// report while the table is still bound; like the report, each appears under its name only
// when it is whole.

#include "common/export_options.h"
#include "dupefinder/command_tail.h"
#include "dupefinder/disk_context.h"
#include "dupefinder/dupe_groups.h"
#include "dupefinder/table_reader.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What every export is made of.
struct ExportContent {
    const BoundTable& table;
    const DupeGroups& groups;
    MatchMode match_mode;
    CalendarDate today;
    int thread_count = 1;              // that make the exports, the calling thread among them
    const DiskContext* disk = nullptr; // when the files on disk were checked
    std::span<const std::string> command_line{}; // the program's, as the prune plan records it
};

// Takes the line that names an export as soon as it is in place, such as "wrote the CSV export
// dupes.csv".
using FinishedExportNotice = std::function<void(std::string_view line)>;

// Writes each export asked for, each one named to the notice (when there is one) once it is in
// place; one line for each that could not be written, naming its file and the reason.
std::vector<std::string> write_exports(const ExportOptions& exports, const ExportContent& content,
                                       const FinishedExportNotice& notice);
