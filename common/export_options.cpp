#include "common/export_options.h"

#include "common/program_contract.h"
#include "platform/files.h"
#include "platform/whole_file.h"

#include <algorithm>
#include <filesystem>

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

// The files of the working directory that the runs themselves read or write: the table and
// its backup, the report, the index, the lock and the dupe finder's program file.
constexpr std::string_view own_file_names[] = {
    table_dos_name,         report_file_name,   name_index_file_name, lock_file_name,
    backup_table_file_name, stored_finder_name, runnable_finder_name};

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

bool names_same_file(const std::string& first, const std::string& second)
{
    return std::filesystem::path(first).lexically_normal() ==
           std::filesystem::path(second).lexically_normal();
}

// The run's own file that the path names, such as "BBS_DIRS.DBF"; empty for another path.
std::string own_file_named(const std::string& path)
{
    for (std::string_view own_name : own_file_names)
        if (names_working_file(path, own_name))
            return upper_case_name(own_name);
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

std::string export_files_problem(const std::vector<ExportFile>& files)
{
    for (auto file = files.begin(); file != files.end(); ++file) {
        std::string option(option_of(file->format));
        if (std::string own = own_file_named(file->path); !own.empty())
            return option + "=" + file->path + " would replace " + own +
                   ", which the run itself uses";
        for (auto other = files.begin(); other != file; ++other)
            if (names_same_file(other->path, file->path))
                return std::string(option_of(other->format)) + " and " + option +
                       " name the same file " + file->path;
    }
    return {};
}

bool names_working_file(std::string_view path, std::string_view dos_name)
{
    return upper_case_name(file_name_of(path)) == upper_case_name(dos_name) &&
           is_working_directory(directory_of(path));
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
