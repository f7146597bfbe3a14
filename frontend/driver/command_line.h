#pragma once
// pruneway's command line: nothing for the interactive run, --help, --version, or --batch and
// the batch run's options, read as GNU long options (--name=value or --name value). Any other
// line is a usage error, named in one line.

#include "frontend/driver/batch_options.h"

#include <string>
#include <string_view>

enum class ProgramRequest { interactive, help, version, batch, usage_error };

// Owned by pruneway's main.
struct PrunewayCommandLine {
    ProgramRequest request = ProgramRequest::interactive;
    BatchOptions batch;        // for the batch run
    std::string usage_problem; // for a usage error: one line that names what is wrong
};

PrunewayCommandLine read_pruneway_command_line(int argument_count, const char* const* arguments);

// The text of --help: the ways to start pruneway and every option of the batch run.
std::string_view pruneway_help_text();
// The ways to start pruneway, after the line of a usage error.
std::string_view pruneway_usage_text();
