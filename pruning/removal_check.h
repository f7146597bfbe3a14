#pragma once
// The checks before a copy is removed: every fact that the plan recorded of the copy and of
// the kept copy holds again, both read whole through their own descriptors give the recorded
// hash, and they are equal byte for byte.

#include "platform/path_files.h"
#include "pruning/prune_plan.h"

#include <optional>
#include <string>

// The copy as the checks last saw it, or why it may not be removed.
struct CheckedRemoval {
    std::optional<FileStatus> copy; // set when every check passed
    std::string problem;            // in a few words
};

CheckedRemoval check_removal(const PlanAction& action);
