#pragma once
// pairscan's command line: the export options (common/export_options.h), each one argument
// before or after the access token, taken out of the arguments before the command tail is
// formed, so that no letter of theirs counts as an option letter of the tail.

#include "common/export_options.h"

#include <string>

// Owned by pairscan's main.
struct CommandLine {
    std::string command_tail; // formed from the other arguments as DOS would hand them over
    ExportOptions exports;
    std::string usage_problem; // one line naming what is wrong; empty when the line is sound
};

// The arguments after the program's name, split into the export options and the tail. An
// option without a value, an unknown keep rule, a file that names a directory, two exports
// of one file or an export over one of the run's own files is a usage problem.
CommandLine read_command_line(int argument_count, const char* const* arguments);
