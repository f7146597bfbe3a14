#pragma once
// The exports that pairscan's command line asks for: --csv=FILE, --json=FILE, --text=FILE and
// --keep=RULE, each one argument, before or after the access token. They are taken out of the
// arguments before the command tail is formed, so that no letter of theirs counts as an option
// letter of the tail.

#include "dupefinder/keep_rule.h"

#include <string>
#include <string_view>
#include <vector>

// What a starter of pairscan passes besides the tail; the exit statuses it looks at are the
// contract's.
constexpr std::string_view csv_option = "--csv";
constexpr std::string_view json_option = "--json";
constexpr std::string_view text_option = "--text";
constexpr std::string_view keep_option = "--keep";

enum class ExportFormat { csv, json, text };

struct ExportFile {
    ExportFormat format;
    std::string path;
};

// Owned by pairscan's main; fixed once from the command line.
struct ExportOptions {
    std::vector<ExportFile> files; // a format asked for twice takes its later file
    KeepRule keep_rule = KeepRule::newest;
};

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

// The option that asks for the format, such as "--csv".
std::string_view option_of(ExportFormat format);
// The format's name in messages, such as "CSV".
std::string_view format_name(ExportFormat format);
