#include "common/export_options.h"

#include "platform/whole_file.h"

#include <algorithm>

namespace {
const ExportFormatEntry& format_entry(ExportFormat format)
{
    return *std::find_if(std::begin(export_formats), std::end(export_formats),
                         [&](const ExportFormatEntry& entry) { return entry.format == format; });
}
} // namespace

std::optional<KeepRule> keep_rule_named(std::string_view name)
{
    for (const KeepRuleEntry& entry : keep_rules)
        if (entry.name == name)
            return entry.rule;
    return std::nullopt;
}

void remove_old_exports(const ExportOptions& exports)
{
    for (const ExportFile& export_file : exports.files)
        remove_file_and_its_temporaries(export_file.path);
}

std::string_view option_of(ExportFormat format)
{
    return format_entry(format).option;
}

std::string_view format_name(ExportFormat format)
{
    return format_entry(format).name;
}
