#pragma once
// pruneway's batch run: the whole run without a screen, its answers taken from the command
// line. It converts the listing list through the same listing loop as the interactive run,
// under every data-safety rule, then runs the same dupe finder, and writes lines in place of
// the screens (batch_lines.h). It never opens the terminal: it runs with no controlling
// terminal and standard input closed.

#include "frontend/driver/batch_options.h"

// Runs the batch run in the working directory, whose lock the caller holds: the conversion of
// the run options' listings (the area map's, with --areas) and the dupe finder, or the dupe finder
// alone. The report and the exports of an earlier run are deleted first. Returns the exit status:
// success when records were converted and the dupe finder succeeded or was left out; failure after
// an error or a dupe finder that did not succeed; too few records when a conversion converted none,
// or too few for the dupe finder; dupes found, when the options ask for it, for a dupe finder that
// found dupe groups. A signal that came while the dupe finder ran ends the program by that
// signal once the finder is stored back.
int run_batch(const BatchOptions& options, const BatchRunOptions& run_options);
