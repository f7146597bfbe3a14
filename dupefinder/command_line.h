#pragma once
// pairscan's command line: --help, --version and the pass-on options
// (common/pass_on_options.h), each with its value in the same argument (--csv=FILE) or in the
// next one (--csv FILE), anywhere in the line. They are taken out of the arguments before the
// command tail is formed from the others, so that no letter of theirs counts as an option
// letter of the tail; any other argument that begins with "--" is a usage problem, so that a
// mistyped option never turns into option letters either.

#include "common/export_options.h"
#include "dupefinder/check_options.h"
#include "filebase/area_map.h"

#include <optional>
#include <string>

// areas_template: the start of an area map for the table, on standard output. upload_check:
// whether names or files are already in the file areas (dupefinder/check_options.h).
enum class PairscanRequest { run, help, version, areas_template, upload_check };

// Whether the files of the listing directory that a naming mode could take for listings are
// checked here (pairscan alone) or were checked by the front end that started the run against
// the listings it read.
enum class ListingFilesCheck { here, by_front_end };

// Owned by pairscan's main.
struct CommandLine {
    PairscanRequest request = PairscanRequest::run;
    std::string command_tail; // formed from the other arguments as DOS would hand them over
    ExportOptions exports;
    std::optional<AreaMap> area_map; // read from --areas=FILE
    UploadCheckRequest check;
    std::string usage_problem; // one line naming what is wrong; empty when the line is sound
};

// The arguments after the program's name, split into the options and the tail. An unknown
// option, an option without a value, an unknown keep rule, an export where it may not be
// written (common/export_targets.h), --disk-csv without --areas or an area map that cannot be
// read is a usage problem, and so is a check that cannot be run as it stands.
CommandLine read_command_line(int argument_count, const char* const* arguments,
                              ListingFilesCheck listing_files_check);
