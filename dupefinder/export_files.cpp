#include "dupefinder/export_files.h"

#include "dupefinder/csv_export.h"
#include "dupefinder/interruption_guard.h"
#include "dupefinder/json_export.h"
#include "dupefinder/text_export.h"
#include "filebase/disk_csv.h"
#include "platform/whole_file.h"

namespace {
// The groups in the format, through the format's writer: a format of common/export_options.h
// without a case here does not compile.
void write_content(ExportSink& sink, ExportFormat format, KeepRule keep_rule,
                   const ExportContent& content)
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
    }
}

// One export under its temporary name, which a signal deletes, then put in place; false
// when it could not be, and then the file's error number says why.
bool write_export(WholeFile& file, ExportFormat format, KeepRule keep_rule,
                  const ExportContent& content)
{
    delete_on_interruption(file.temporary_path);
    if (file.file.is_open()) {
        ExportSink sink{[&](std::string_view block) { return write_to_whole_file(file, block); }};
        write_content(sink, format, keep_rule, content);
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
    for (const ExportFile& export_file : exports.files) {
        std::string named =
            std::string(format_name(export_file.format)) + " export " + export_file.path;
        WholeFile file = create_whole_file(export_file.path);
        if (!write_export(file, export_file.format, exports.keep_rule, content))
            failures.push_back("cannot write the " + named + ": " +
                               file_error_text(file.error_number));
        else if (notice)
            notice("wrote the " + named);
    }
    return failures;
}
