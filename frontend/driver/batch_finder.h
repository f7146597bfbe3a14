#pragma once
// The dupe finder in a batch run: the listing directory's stored copy through the hand-off, or
// else the pairscan installed beside pruneway, run under the batch run's lock with the finder
// options and the exports of the command line. It writes into a shared screen that nobody
// presents, from which its group count and status text are read back as the interactive run
// reads them. What went wrong is said on standard error.

#include "frontend/driver/batch_lines.h"
#include "frontend/driver/batch_options.h"

#include <cstdint>
#include <string>

// How the finder's run ended: the report written, and every export asked for; the report
// written but an export not (the finder's status 3); a refusal, which writes no report (the
// finder's status 0 without its group count); a failure (another status, a signal, or no
// finder that could be started); or a signal to end pruneway came while it ran.
enum class BatchFinderOutcome { report_written, export_failed, refused, failed, interrupted };

struct BatchFinderRun {
    BatchFinderOutcome outcome = BatchFinderOutcome::failed;
    std::int32_t group_count = 0;
    std::string status_text;     // what the finder left at the status position, in UTF-8
    int interrupting_signal = 0; // the signal that pruneway is to end by
};

// Runs the finder and tidies up after it as the hand-off does; a finder that cannot be
// started is the file access error, raised after it was stored back.
BatchFinderRun run_batch_finder(const BatchOptions& options, const BatchOutput& output);

// True when the report of this run is written.
bool report_written(const BatchFinderRun& run);
