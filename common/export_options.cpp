/*
 * Answers questions about the export options by searching the tables of formats and keep rules, so
 * that an option's text and needs come from its table row. It also words the refusal of exports
 * that lack an area map, and clears old export files by path.
 */
#include "common/export_options.h"

#include "platform/whole_file.h"

#include <algorithm>

namespace {
const ExportFormatEntry& format_entry(ExportFormat format)
{
    // The result is dereferenced without a test for the end, so every ExportFormat must have a row
    // in export_formats.
    return *std::find_if(std::begin(export_formats), std::end(export_formats),
                         [&](const ExportFormatEntry& entry) { return entry.format == format; });
}
} // namespace

std::string disk_check_problem(const ExportOptions& exports)
{
    if (!exports.area_map.empty())
        return {};
    auto needing =
        std::find_if(exports.files.begin(), exports.files.end(), [](const ExportFile& file) {
            return format_entry(file.format).area_map_need == AreaMapNeed::needed;
        });
    // The first export that needs the map is named before --protect: --csv, then --plan, with
    // protected areas, gives "--plan needs the area map: --areas=FILE".
    std::string_view option = needing != exports.files.end()    ? option_of(needing->format)
                              : exports.protected_areas.empty() ? std::string_view{}
                                                                : protect_option;
    if (option.empty())
        return {};
    return std::string(option) + " needs the area map: --areas=FILE";
}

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
