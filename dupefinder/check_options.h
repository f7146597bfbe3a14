#pragma once
// The options of an upload check: --check NAME..., --check-file PATH... and --match=full|short.
// The arguments that are no options after --check are its names, and after --check-file its
// paths, up to the next of the two; the first may also stand in the option's own argument
// (--check=NAME, --check-file=PATH). Only the arguments before them can form a command tail.

#include "common/export_options.h"
#include "common/program_contract.h"

#include <string>
#include <string_view>
#include <vector>

// The name that reads the names from standard input, one a line.
constexpr std::string_view names_from_input = "-";

// Owned by pairscan's main; filled from the command line.
struct UploadCheckRequest {
    bool names_asked = false;       // --check stands in the line
    bool files_asked = false;       // --check-file stands in the line
    bool match_mode_given = false;  // --match stands in the line
    std::vector<std::string> names; // names_from_input among them reads standard input
    std::vector<std::string> files;
    MatchMode match_mode = MatchMode::full_name;
};

// True when --check or --check-file stands in the line.
bool is_check_asked(const UploadCheckRequest& check);

// Which list the arguments that follow a check option go into.
enum class CheckList { none, names, files };

// True when the name is an option of the upload check.
bool is_check_option(std::string_view name);

// Takes the check option at arguments[index], and the value of --match from the next
// argument where it has none of its own; the index of the option's last argument. The list
// that the following arguments go into is set, and the problem of a value that cannot be
// used.
int take_check_option(UploadCheckRequest& check, int index, int argument_count,
                      const char* const* arguments, CheckList& list, std::string& problem);

// The problem of a check that lacks what it needs or stands with what it cannot: no name,
// --match without --check, --check-file without --areas, an export or other pass-on option
// besides --areas, or a command tail other than the access token. Empty when it is sound, or
// when no check is asked.
std::string check_problem(const UploadCheckRequest& check, const ExportOptions& exports,
                          std::string_view command_tail);
