#pragma once
// What the main driver keeps beside the run options while a run goes on.

#include "frontend/ui/screen_effects.h"

#include <cstdint>
#include <string>

// How the hand-off's dupe finder ended, as the screen's summary takes it: not run, or ended
// with status 0 (its refusals included), or failed (another status, a signal, or no finder that
// could be run), or a signal to end the front end came while it ran.
enum class FinderOutcome { not_run, succeeded, failed, interrupted };

struct FinderRun {
    FinderOutcome outcome = FinderOutcome::not_run;
    int interrupting_signal = 0; // the signal that the front end is to end by
};

struct RunState {
    int start_row = 24; // 1-24: a cursor on row 25 counts as row 24, so both summary lines fit
    ScreenImage saved_screen;
    std::int32_t record_count = 0;
    bool format_error = false; // raised by malformed records and overlong lines; never lowered
    std::int32_t group_count = 0;
    FinderRun finder; // how the dupe finder's run ended
    // For a disk-full end: the file and the system's reason, said below the screen as it stood.
    std::string failure_reason;
};

// How a run of the front end ended; each end leaves the terminal in its own way. An
// interrupted run ends by the signal that came while the dupe finder ran.
enum class RunEnd { normal, dupe_finder_alone, disk_full, unidentified_error, interrupted };
