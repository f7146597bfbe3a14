#include "dupefinder/command_line.h"

#include "common/export_targets.h"
#include "dupefinder/command_tail.h"

#include <vector>

namespace {
constexpr std::string_view help_option = "--help";
constexpr std::string_view version_option = "--version";

// An argument that begins with "--" and is no option of pairscan, named without its value.
std::string unknown_option_problem(std::string_view argument)
{
    std::string name(argument.substr(0, argument.find('=')));
    if (name == help_option || name == version_option)
        return name + " takes no value";
    return "unknown option '" + name + "'";
}

// Takes the option that begins at arguments[index], and its value from the next argument
// where it has one there; the index of the option's last argument.
int take_option(CommandLine& line, int index, int argument_count, const char* const* arguments,
                std::string& problem)
{
    std::string argument = arguments[index];
    if (argument == help_option)
        line.request = PairscanRequest::help;
    else if (argument == version_option)
        line.request = PairscanRequest::version;
    else {
        if (is_export_option(argument) && index + 1 < argument_count)
            argument += "=" + std::string(arguments[++index]);
        if (!take_export_argument(argument, line.exports, problem))
            problem = unknown_option_problem(argument);
    }
    return index;
}

// The problem of the exports' files, those that naming modes take for listings included when
// no front end has checked them.
std::string export_targets_problem(const ExportOptions& exports,
                                   ListingFilesCheck listing_files_check)
{
    std::string problem = export_files_problem(exports.files);
    if (problem.empty() && listing_files_check == ListingFilesCheck::here)
        problem = export_over_listing_files_problem(exports.files);
    return problem;
}
} // namespace

CommandLine read_command_line(int argument_count, const char* const* arguments,
                              ListingFilesCheck listing_files_check)
{
    CommandLine line;
    std::vector<const char*> tail_arguments{arguments[0]};
    for (int index = 1; index < argument_count; ++index) {
        if (!std::string_view(arguments[index]).starts_with("--")) {
            tail_arguments.push_back(arguments[index]);
            continue;
        }
        std::string problem;
        index = take_option(line, index, argument_count, arguments, problem);
        if (line.usage_problem.empty())
            line.usage_problem = problem;
    }
    if (line.usage_problem.empty() && line.request == PairscanRequest::run)
        line.usage_problem = export_targets_problem(line.exports, listing_files_check);
    line.command_tail =
        command_tail_from_arguments(static_cast<int>(tail_arguments.size()), tail_arguments.data());
    return line;
}
