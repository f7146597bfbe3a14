#pragma once
// Taking a checked copy away from its area, journaled: moved into the holding directory
// without replacing anything there and keeping its times, or deleted only as it was checked.

#include "platform/path_files.h"
#include "pruning/apply_run.h"

#include <cstddef>

enum class Removal { removed, skipped, failed };

// Removes the copy of the plan's action as the run's disposal says; the copy's status is that
// of the checks. A skip prints its line and journals it; a failure of the journal ends the run.
Removal remove_copy(ApplyRun& apply, std::size_t action, const FileStatus& checked);
