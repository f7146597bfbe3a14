#include "common/export_options.h"

#include "platform/whole_file.h"

#include <algorithm>

namespace {
struct FormatOption {
    ExportFormat format;
    std::string_view option;
    std::string_view name;
};

constexpr FormatOption format_options[] = {
    {ExportFormat::csv, csv_option, "CSV"},
    {ExportFormat::json, json_option, "JSON"},
    {ExportFormat::text, text_option, "text"},
};

struct RuleName {
    KeepRule rule;
    std::string_view name;
};

constexpr RuleName rule_names[] = {
    {KeepRule::newest, "newest"},
    {KeepRule::largest, "largest"},
    {KeepRule::first_area, "first-area"},
};

const FormatOption& format_option(ExportFormat format)
{
    return *std::find_if(std::begin(format_options), std::end(format_options),
                         [&](const FormatOption& entry) { return entry.format == format; });
}

// What follows "OPTION=" in the argument, empty for the option alone; nothing for another
// argument.
std::optional<std::string_view> option_value(std::string_view argument, std::string_view option)
{
    if (!argument.starts_with(option))
        return std::nullopt;
    std::string_view rest = argument.substr(option.size());
    if (rest.empty())
        return rest;
    if (rest.front() != '=')
        return std::nullopt;
    return rest.substr(1);
}

std::string file_problem(std::string_view option, std::string_view path)
{
    if (path.empty())
        return std::string(option) + " needs a file: " + std::string(option) + "=FILE";
    std::string name = file_name_of(path);
    if (name.empty() || name == "." || name == "..")
        return std::string(option) + "=" + std::string(path) + " names a directory, not a file";
    return {};
}

std::string keep_rule_problem(std::string_view value, KeepRule& keep_rule)
{
    std::string choice = std::string(keep_option) + "=newest, largest or first-area";
    if (value.empty())
        return std::string(keep_option) + " needs a rule: " + choice;
    std::optional<KeepRule> rule = keep_rule_named(value);
    if (!rule)
        return "unknown keep rule '" + std::string(value) + "': " + choice;
    keep_rule = *rule;
    return {};
}

} // namespace

std::optional<KeepRule> keep_rule_named(std::string_view name)
{
    for (const RuleName& entry : rule_names)
        if (entry.name == name)
            return entry.rule;
    return std::nullopt;
}

std::string_view keep_rule_name(KeepRule keep_rule)
{
    return std::find_if(std::begin(rule_names), std::end(rule_names),
                        [&](const RuleName& entry) { return entry.rule == keep_rule; })
        ->name;
}

bool take_export_argument(std::string_view argument, ExportOptions& exports, std::string& problem)
{
    if (std::optional<std::string_view> value = option_value(argument, keep_option)) {
        problem = keep_rule_problem(*value, exports.keep_rule);
        return true;
    }
    for (const FormatOption& entry : format_options) {
        std::optional<std::string_view> value = option_value(argument, entry.option);
        if (!value)
            continue;
        problem = file_problem(entry.option, *value);
        std::erase_if(exports.files,
                      [&](const ExportFile& file) { return file.format == entry.format; });
        exports.files.push_back({entry.format, std::string(*value)});
        return true;
    }
    return false;
}

bool is_export_option(std::string_view argument)
{
    return argument == keep_option ||
           std::any_of(std::begin(format_options), std::end(format_options),
                       [&](const FormatOption& entry) { return entry.option == argument; });
}

std::vector<std::string> export_arguments(const ExportOptions& exports)
{
    std::vector<std::string> arguments;
    for (const ExportFile& file : exports.files)
        arguments.push_back(std::string(option_of(file.format)) + "=" + file.path);
    if (!arguments.empty())
        arguments.push_back(std::string(keep_option) + "=" +
                            std::string(keep_rule_name(exports.keep_rule)));
    return arguments;
}

void remove_old_exports(const ExportOptions& exports)
{
    for (const ExportFile& export_file : exports.files)
        remove_file_and_its_temporaries(export_file.path);
}

std::string_view option_of(ExportFormat format)
{
    return format_option(format).option;
}

std::string_view format_name(ExportFormat format)
{
    return format_option(format).name;
}
