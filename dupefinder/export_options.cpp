#include "dupefinder/export_options.h"

#include "common/program_contract.h"
#include "dupefinder/command_tail.h"
#include "dupefinder/dupe_finder_driver.h"
#include "dupefinder/name_index.h"
#include "dupefinder/suspect_report.h"
#include "platform/files.h"
#include "platform/whole_file.h"

#include <algorithm>
#include <filesystem>
#include <optional>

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

// The files of the working directory that the run itself reads or writes.
constexpr std::string_view own_file_names[] = {table_dos_name, report_file_name,
                                               name_index_file_name, lock_file_name};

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

// Takes the argument into the exports when it is an export option; false for another.
bool take_export_option(std::string_view argument, ExportOptions& exports, std::string& problem)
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

bool names_same_file(const std::string& first, const std::string& second)
{
    return std::filesystem::path(first).lexically_normal() ==
           std::filesystem::path(second).lexically_normal();
}

// The run's own file that the path names, such as "BBS_DIRS.DBF"; empty for another path.
std::string own_file_named(const std::string& path)
{
    std::string name = upper_case_name(file_name_of(path));
    for (std::string_view own_name : own_file_names)
        if (name == upper_case_name(own_name) && is_working_directory(directory_of(path)))
            return name;
    return {};
}

std::string files_problem(const std::vector<ExportFile>& files)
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
} // namespace

CommandLine read_command_line(int argument_count, const char* const* arguments)
{
    CommandLine line;
    std::vector<const char*> tail_arguments{arguments[0]};
    for (int index = 1; index < argument_count; ++index) {
        std::string problem;
        if (!take_export_option(arguments[index], line.exports, problem))
            tail_arguments.push_back(arguments[index]);
        if (line.usage_problem.empty())
            line.usage_problem = problem;
    }
    if (line.usage_problem.empty())
        line.usage_problem = files_problem(line.exports.files);
    line.command_tail =
        command_tail_from_arguments(static_cast<int>(tail_arguments.size()), tail_arguments.data());
    return line;
}

std::string_view option_of(ExportFormat format)
{
    return format_option(format).option;
}

std::string_view format_name(ExportFormat format)
{
    return format_option(format).name;
}
