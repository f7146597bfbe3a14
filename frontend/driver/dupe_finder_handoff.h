#pragma once
// The dupe finder's side of the hand-off, without a screen: bringing it to its runnable name,
// running it with the command tail of the operator's choice, storing it back, and reading its
// group count; or, when the listing directory holds no copy, running the program installed
// beside pruneway as it stands. The main driver asks the questions in between and shows what
// happens; the batch driver takes the choice from its options.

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
// included), or it failed (another status, a signal, or no finder that could be run), or a
// signal to end the front end came while it ran.
enum class FinderOutcome { not_run, succeeded, failed, interrupted };

struct FinderRun {
    FinderOutcome outcome = FinderOutcome::not_run;
    int interrupting_signal = 0; // the signal that the front end is to end by
    std::string unchanged_line;  // what stayed of a copy here that this user may not change
};

// Whether the stored copy carried the read-only mark, which it gets back when it is stored.
enum class ReadOnlyMark { absent, present };

// A dupe finder ready to run: the working directory's copy under its runnable name, which is
// stored back after the run, or a program run as it stands: the pairscan installed beside
// pruneway, or a copy here that this user may not change.
struct ReadyFinder {
    ReadOnlyMark stored_mark = ReadOnlyMark::absent;
    std::string program_as_it_stands; // empty for the copy under its runnable name
    // For a copy here that this user may not change: what stays, and why, e.g.
    // "PAIRSCAN.OVL mark unchanged: Operation not permitted".
    std::string unchanged_line;
};

// The finder ready to run, or the operator's lines that say why there is none.
struct FinderReadiness {
    std::optional<ReadyFinder> finder;
    std::string missing_reason;           // e.g. "PAIRSCAN.OVL not found."
    std::string installed_missing_reason; // e.g. "/usr/local/bin/pairscan not found."
};

// The working directory's finder brought to its runnable name, a runnable copy winning over a
// stored one; when the directory holds neither, the pairscan installed beside pruneway. A copy
// that is a symbolic link is not used.
FinderReadiness find_dupe_finder();

// The access token, then the letters of the options: "s" for short names, then "e" or "l".
std::string command_tail_for(const FinderChoice& choice);

// Runs the ready finder with the choice's tail, and the export arguments after it, and waits
// for its end; it shares the screen when that is a shared one.
ChildEnd run_ready_finder(const ReadyFinder& finder, const FinderChoice& choice,
                          const TextScreen& screen,
                          const std::vector<std::string>& export_arguments = {});

// Deletes a left-over index and stores the working directory's copy back, read-only again when
// it was, however the run ended, unless this user may not (the run then says what stayed);
// then raises the file access error for a finder that could not be started.
FinderRun store_back_finder(const ReadyFinder& finder, const ChildEnd& end);

// The number that the status text at the status position begins with, read to the end of
// the row.
std::int32_t read_back_group_count(const TextScreen& screen);

// The status text at the status position to the end of the row, without trailing blanks.
std::string read_back_status_text(const TextScreen& screen);
