#pragma once
// Going on with an apply that was cut short (kill -9, a crash, a power loss): each step that its
// journal records as begun and not ended is looked for on disk, and journaled as done when it
// happened or as skipped when it did not, so that the apply makes it anew.

#include "pruning/apply_run.h"

// False when the journal failed.
bool settle_interrupted_steps(ApplyRun& apply);
