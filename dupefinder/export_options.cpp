/*
 * Splits the arguments in one pass: those that take_export_argument accepts fill the exports, and
 * the others form the command tail behind the program's name.
 */
#include "dupefinder/export_options.h"

#include "dupefinder/command_tail.h"

#include <vector>

CommandLine read_command_line(int argument_count, const char* const* arguments)
{
    CommandLine line;
    std::vector<const char*> tail_arguments{arguments[0]};
    for (int index = 1; index < argument_count; ++index) {
        std::string problem;
        if (!take_export_argument(arguments[index], line.exports, problem))
            tail_arguments.push_back(arguments[index]);
        // The first problem is the one kept; the loop still goes on, so the tail gets every
        // remaining argument.
        if (line.usage_problem.empty())
            line.usage_problem = problem;
    }
    if (line.usage_problem.empty())
        line.usage_problem = export_files_problem(line.exports.files);
    line.command_tail =
        command_tail_from_arguments(static_cast<int>(tail_arguments.size()), tail_arguments.data());
    return line;
}
