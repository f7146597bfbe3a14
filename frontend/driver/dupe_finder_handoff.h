#pragma once
// The dupe finder's side of the hand-off: bringing it to its runnable name, running it with
// the command tail of the operator's choice and storing it back, and reading its group count.
// The main driver asks the questions in between.

#include "common/program_contract.h"
#include "frontend/driver/run_options.h"
#include "frontend/ui/console.h"

#include <cstdint>
#include <optional>
#include <string>

// How the dupe finder's run ended: it was not run, or it ended with status 0 (its refusals
// included), or with another status or by a signal, or a signal to end the front end came
// while it ran.
enum class FinderOutcome { not_run, succeeded, failed, interrupted };

struct FinderRun {
    FinderOutcome outcome = FinderOutcome::not_run;
    int interrupting_signal = 0; // the signal that the front end is to end by
};

// Whether the stored copy carried the read-only mark, which it gets back when it is stored.
enum class ReadOnlyMark { absent, present };

// A dupe finder under its runnable name.
struct ReadyFinder {
    ReadOnlyMark stored_mark = ReadOnlyMark::absent;
};

// Waits for the operator to read the last lines, then brings the finder to its runnable name
// (a runnable copy wins over a stored one). None, after two lines that say why, when there is
// no finder to run.
std::optional<ReadyFinder> make_dupe_finder_ready(Console& console);

// The access token, then the letters of the options: "s" for short names, then "e" or "l".
std::string command_tail_for(const FinderChoice& choice);

// Runs the finder with the choice's tail on the console's (shared) screen in the blue box and
// stores it back, after an interruption too, so that it is stored before the front end ends.
FinderRun run_ready_finder(Console& console, const ReadyFinder& finder, const FinderChoice& choice);

// The number that the status text at the status position begins with, read to the end of
// the row.
std::int32_t read_back_group_count(const TextScreen& screen);
