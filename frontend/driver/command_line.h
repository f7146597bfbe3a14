#pragma once
// pruneway's command line: nothing for the interactive run, --help, --version, --batch and
// the batch run's options, --apply-plan and its options, or --undo-plan, read as GNU long
// options (--name=value or --name value). Any other line is a usage error, named in one line.

#include "frontend/driver/batch_options.h"
#include "pruning/prune_apply.h"

#include <string>
#include <string_view>

enum class ProgramRequest { interactive, help, version, batch, apply_plan, undo_plan, usage_error };

// The ways to start pruneway that a usage error lists: those of the conversion, or with them
// those of pruning too, after a line that applies or undoes a plan.
enum class UsageOf { conversion, pruning };

// Owned by pruneway's main.
struct PrunewayCommandLine {
    ProgramRequest request = ProgramRequest::interactive;
    BatchOptions batch;        // for the batch run
    ApplyOptions apply;        // for --apply-plan
    std::string undo_journal;  // for --undo-plan
    std::string usage_problem; // for a usage error: one line that names what is wrong
    UsageOf usage_of = UsageOf::conversion;
};

PrunewayCommandLine read_pruneway_command_line(int argument_count, const char* const* arguments);

// The text of --help: the ways to start pruneway and every option of the batch run.
std::string_view pruneway_help_text();
// The ways to start pruneway, after the line of a usage error.
std::string_view pruneway_usage_text(UsageOf usage = UsageOf::conversion);
