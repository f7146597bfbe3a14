#include "dupefinder/command_line.h"

#include "common/export_targets.h"
#include "common/pass_on_options.h"
#include "dupefinder/command_tail.h"

#include <vector>

namespace {
constexpr std::string_view help_option = "--help";
constexpr std::string_view version_option = "--version";
constexpr std::string_view areas_template_option = "--areas-template";

// An argument that begins with "--" and is no option of pairscan, named without its value.
std::string unknown_option_problem(std::string_view argument)
{
    std::string name(argument.substr(0, argument.find('=')));
    if (name == help_option || name == version_option || name == areas_template_option)
        return name + " takes no value";
    return "unknown option '" + name + "'";
}

// The value of the pass-on option at arguments[index]: what follows its "=", else the next
// argument, when there is one; the index of the option's last argument.
int take_pass_on(CommandLine& line, const PassOnOption& option, int index, int argument_count,
                 const char* const* arguments, std::string& problem)
{
    std::string_view argument = arguments[index];
    std::string_view value;
    if (std::size_t equals = argument.find('='); equals != std::string_view::npos)
        value = argument.substr(equals + 1);
    else if (index + 1 < argument_count)
        value = arguments[++index];
    problem = take_pass_on_option(option, value, line.exports);
    return index;
}

// Takes the option that begins at arguments[index], and its value from the next argument
// where it has one there; the index of the option's last argument. A check option sets the
// list that the arguments after it go into.
int take_option(CommandLine& line, int index, int argument_count, const char* const* arguments,
                CheckList& list, std::string& problem)
{
    std::string_view argument = arguments[index];
    std::string_view name = argument.substr(0, argument.find('='));
    if (is_check_option(name))
        return take_check_option(line.check, index, argument_count, arguments, list, problem);
    if (argument == help_option)
        line.request = PairscanRequest::help;
    else if (argument == version_option)
        line.request = PairscanRequest::version;
    else if (argument == areas_template_option)
        line.request = PairscanRequest::areas_template;
    else if (const PassOnOption* option = pass_on_option_named(name))
        return take_pass_on(line, *option, index, argument_count, arguments, problem);
    else
        problem = unknown_option_problem(argument);
    return index;
}

// The problem of the exports' files, those that naming modes take for listings included when
// no front end has checked them.
std::string export_targets_problem(const ExportOptions& exports,
                                   ListingFilesCheck listing_files_check)
{
    std::string problem = disk_check_problem(exports);
    if (problem.empty())
        problem = export_files_problem(exports.files);
    if (problem.empty())
        problem = export_over_area_map_problem(exports.files, exports.area_map);
    if (problem.empty() && listing_files_check == ListingFilesCheck::here)
        problem = export_over_listing_files_problem(exports.files);
    return problem;
}
// An argument that is no option: a name or path of the check option before it, else a part of
// the command tail.
void take_argument(CommandLine& line, CheckList list, std::vector<const char*>& tail_arguments,
                   const char* argument)
{
    if (list == CheckList::names)
        line.check.names.emplace_back(argument);
    else if (list == CheckList::files)
        line.check.files.emplace_back(argument);
    else
        tail_arguments.push_back(argument);
}

// The area map of --areas, read from the working directory, which holds the listings.
void read_map_of(CommandLine& line)
{
    if (line.exports.area_map.empty())
        return;
    AreaMapReading reading = read_area_map(line.exports.area_map, ".");
    if (reading.problem.empty())
        reading.problem = unmapped_protected_area_problem(reading.map, line.exports.area_map,
                                                          line.exports.protected_areas);
    if (reading.problem.empty())
        line.area_map = std::move(reading.map);
    else
        line.usage_problem = reading.problem;
}
} // namespace

CommandLine read_command_line(int argument_count, const char* const* arguments,
                              ListingFilesCheck listing_files_check)
{
    CommandLine line;
    std::vector<const char*> tail_arguments{arguments[0]};
    CheckList list = CheckList::none;
    for (int index = 1; index < argument_count; ++index) {
        if (!std::string_view(arguments[index]).starts_with("--")) {
            take_argument(line, list, tail_arguments, arguments[index]);
            continue;
        }
        std::string problem;
        index = take_option(line, index, argument_count, arguments, list, problem);
        if (line.usage_problem.empty())
            line.usage_problem = problem;
    }
    line.command_tail =
        command_tail_from_arguments(static_cast<int>(tail_arguments.size()), tail_arguments.data());
    if (line.request == PairscanRequest::run && is_check_asked(line.check))
        line.request = PairscanRequest::upload_check;
    if (line.usage_problem.empty() && line.request != PairscanRequest::help &&
        line.request != PairscanRequest::version)
        line.usage_problem = check_problem(line.check, line.exports, line.command_tail);
    if (line.usage_problem.empty() && line.request == PairscanRequest::run)
        line.usage_problem = export_targets_problem(line.exports, listing_files_check);
    if (line.usage_problem.empty() &&
        (line.request == PairscanRequest::run || line.request == PairscanRequest::upload_check))
        read_map_of(line);
    return line;
}
