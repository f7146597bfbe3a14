#pragma once
// The state of one apply of a plan, shared by its steps: the plan, the options, the journal
// and what it tells of an earlier run of the same plan that was cut short, and the tally of
// the lines.

#include "pruning/journal_records.h"
#include "pruning/prune_journal.h"
#include "pruning/prune_lines.h"
#include "pruning/prune_plan.h"

#include <optional>
#include <string>

// Owned by apply_prune_plan; each step reads it and adds to the run and the tally.
struct ApplyRun {
    const PrunePlan& plan;
    std::string holding;                  // absolute
    JournalRun run;                       // this run's steps, with those of the run it resumes
    std::optional<JournalWriter> journal; // none in a dry run
    PruneTally tally;
    std::string failure; // the error that ended the run: a line that names the file and why
};

// Writes the record to the journal and notes it in the run; true in a dry run, which keeps no
// journal. A failure ends the run.
bool journal_step(ApplyRun& apply, const nlohmann::json& record);

// The step of the run on the copy of this action, if there is one.
const FileStep* file_step_of(const ApplyRun& apply, std::size_t action);
