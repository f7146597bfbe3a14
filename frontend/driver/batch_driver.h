#pragma once
// pruneway's batch run: the whole run without a screen, its answers taken from the command
// line. It converts the listing list through the same listing loop as the interactive run,
// under every data-safety rule, then runs the same dupe finder, and writes lines in place of
// the screens (batch_lines.h). It never opens the terminal: it runs with no controlling
// terminal and standard input closed.

#include "frontend/driver/batch_options.h"

// Runs the batch run in the working directory, whose lock the caller holds: the conversion of
// the run options' listings and the dupe finder, or the dupe finder alone. Returns the exit
// status: success when the run and the dupe finder succeeded, failure otherwise. A signal that
// came while the dupe finder ran ends the program by that signal once the finder is stored
// back.
int run_batch(const BatchOptions& options, const RunOptions& run_options);
