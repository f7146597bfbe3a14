#pragma once
// The dupe finder in a batch run: the listing directory's stored copy through the hand-off, or
// else the pairscan installed beside pruneway, run under the batch run's lock with the finder
// options and the exports of the command line. It writes into a shared screen that nobody
// presents, from which its group count and status text are read back as the interactive run
// reads them. What went wrong is said on standard error.

#include "frontend/driver/batch_lines.h"
#include "frontend/driver/batch_options.h"
#include "frontend/driver/finder_verdict.h"

// Runs the finder and tidies up after it as the hand-off does, saying on standard error what
// went wrong; the verdict on its end, a failed finder when there was none or no screen to give
// it. A finder that cannot be started is the file access error, raised after it was stored
// back.
FinderVerdict run_batch_finder(const BatchOptions& options, const BatchOutput& output);
