#pragma once
// pruneway --apply-plan: a prune plan applied in its listing directory, under that directory's
// lock. Every remove action is checked against the disk first and skipped, with a line that
// says why, when anything differs; the copy is moved into the holding directory (or deleted),
// and each listing is written anew once, without the entries of its copies. Every step is
// journaled before and after it, so that an apply cut short goes on where it stopped when it
// is started again with the same plan, and an undo puts everything back.

#include "pruning/journal_records.h"
#include "pruning/prune_lines.h"

#include <optional>
#include <string>

// Owned by pruneway's main; filled from the command line.
struct ApplyOptions {
    std::string plan_path;
    DryRun dry_run = DryRun::no;
    std::optional<std::string> holding; // BBS_HOLD in the listing directory when not given
    CopyDisposal disposal = CopyDisposal::hold;
};

// Applies the plan, its lines on standard output and its errors on standard error; the exit
// status: 0 every action applied, 1 an error, 2 a plan for another directory or options that
// an interrupted apply of it did not have, 3 some actions skipped.
int apply_prune_plan(const ApplyOptions& options);
