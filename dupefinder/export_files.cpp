#include "dupefinder/export_files.h"

#include "dupefinder/csv_export.h"
#include "dupefinder/interruption_guard.h"
#include "dupefinder/json_export.h"
#include "dupefinder/plan_building.h"
#include "dupefinder/plan_json.h"
#include "dupefinder/plan_text.h"
#include "dupefinder/text_export.h"
#include "filebase/disk_csv.h"
#include "platform/whole_file.h"

#include <algorithm>
#include <ctime>
#include <optional>

namespace {
// The time as the prune plan records it: UTC, ISO 8601.
std::string utc_time_text(std::time_t time)
{
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

bool asks_for_plan(const ExportOptions& exports)
{
    return std::any_of(exports.files.begin(), exports.files.end(), [](const ExportFile& file) {
        return file.format == ExportFormat::plan || file.format == ExportFormat::plan_text;
    });
}

// The prune plan, made once for both of its formats, of the listing directory as it stands now.
std::optional<PrunePlan> plan_asked_for(const ExportOptions& exports, const ExportContent& content)
{
    if (!asks_for_plan(exports) || content.disk == nullptr)
        return std::nullopt;
    PlanHeading heading{{content.command_line.begin(), content.command_line.end()},
                        utc_time_text(std::time(nullptr)),
                        working_directory_path(),
                        content.match_mode,
                        exports.keep_rule,
                        exports.protected_areas};
    return build_prune_plan(content.table, content.groups, *content.disk, std::move(heading));
}

// The groups in the format, through the format's writer: a format of common/export_options.h
// without a case here does not compile.
void write_content(ExportSink& sink, ExportFormat format, KeepRule keep_rule,
                   const ExportContent& content, const PrunePlan* plan)
{
    ExportedGroups exported{content.table, content.groups, keep_rule, content.thread_count,
                            content.disk};
    switch (format) {
    case ExportFormat::csv:
        write_csv_export(sink, exported);
        return;
    case ExportFormat::json:
        write_json_export(sink, exported, content.match_mode);
        return;
    case ExportFormat::text:
        write_text_export(sink, exported, content.today);
        return;
    case ExportFormat::disk_csv:
        write_disk_csv_rows(content.disk->check, content.disk->map,
                            [&](std::string_view row) { write_to_sink(sink, row); });
        return;
    case ExportFormat::plan:
        write_plan_json(sink, *plan);
        return;
    case ExportFormat::plan_text:
        write_plan_text(sink, *plan);
        return;
    }
}

// One export under its temporary name, which a signal deletes, then put in place; false
// when it could not be, and then the file's error number says why.
bool write_export(WholeFile& file, ExportFormat format, KeepRule keep_rule,
                  const ExportContent& content, const PrunePlan* plan)
{
    delete_on_interruption(file.temporary_path);
    if (file.file.is_open()) {
        ExportSink sink{[&](std::string_view block) { return write_to_whole_file(file, block); }};
        write_content(sink, format, keep_rule, content, plan);
        finish_sink(sink);
    }
    bool written = put_whole_file_in_place(file);
    delete_on_interruption({});
    return written;
}
} // namespace

std::vector<std::string> write_exports(const ExportOptions& exports, const ExportContent& content,
                                       const FinishedExportNotice& notice)
{
    std::vector<std::string> failures;
    std::optional<PrunePlan> plan = plan_asked_for(exports, content);
    for (const ExportFile& export_file : exports.files) {
        std::string named =
            std::string(format_name(export_file.format)) + " export " + export_file.path;
        WholeFile file = create_whole_file(export_file.path);
        if (!write_export(file, export_file.format, exports.keep_rule, content,
                          plan ? &*plan : nullptr))
            failures.push_back("cannot write the " + named + ": " +
                               file_error_text(file.error_number));
        else if (notice)
            notice("wrote the " + named);
    }
    return failures;
}
