#pragma once
// The dupe finder's side of the hand-off, without a screen: bringing it to its runnable name,
// running it with the command tail of the operator's choice, storing it back, and reading its
// group count. The main driver asks the questions in between and shows what happens; the
// batch driver takes the choice from its options, and the program installed beside pruneway
// when the listing directory holds no copy.

#include "common/program_contract.h"
#include "frontend/driver/run_options.h"
#include "platform/child_program.h"
#include "platform/text_screen.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Ten records are too few; the finder starts from eleven.
constexpr int fewest_records_for_finder = 11;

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

// A dupe finder ready to run: the copy of the working directory under its runnable name, or
// the program installed beside pruneway.
struct ReadyFinder {
    ReadOnlyMark stored_mark = ReadOnlyMark::absent;
    std::string installed_path; // empty for the working directory's copy
};

// The finder under its runnable name, or the operator's line that says why there is none.
struct FinderReadiness {
    std::optional<ReadyFinder> finder;
    std::string missing_reason; // e.g. "PAIRSCAN.OVL not found."
};

// Brings the finder to its runnable name; a runnable copy wins over a stored one, and a copy
// that is a symbolic link is not used.
FinderReadiness make_dupe_finder_ready();

// True when the working directory holds the dupe finder under either of its names, as a
// symbolic link too.
bool dupe_finder_stored_here();

// The program installed beside pruneway, when it is there and may be run.
FinderReadiness installed_dupe_finder();

// The access token, then the letters of the options: "s" for short names, then "e" or "l".
std::string command_tail_for(const FinderChoice& choice);

// Runs the ready finder with the choice's tail, and the export arguments after it, and waits
// for its end; it shares the screen when that is a shared one.
ChildEnd run_ready_finder(const ReadyFinder& finder, const FinderChoice& choice,
                          const TextScreen& screen,
                          const std::vector<std::string>& export_arguments = {});

// Deletes a left-over index and stores the working directory's copy back, read-only again when
// it was, however the run ended; then raises the file access error for a finder that could not
// be started.
FinderRun store_back_finder(const ReadyFinder& finder, const ChildEnd& end);

// The number that the status text at the status position begins with, read to the end of
// the row.
std::int32_t read_back_group_count(const TextScreen& screen);

// The status text at the status position to the end of the row, without trailing blanks.
std::string read_back_status_text(const TextScreen& screen);
