#pragma once
// The dupe finder's side of the hand-off, without a screen: bringing it to its runnable name,
// running it with the command tail of the operator's choice, storing it back and judging how
// its run ended (finder_verdict.h); or, when the listing directory holds no copy, running the
// program installed beside pruneway as it stands. The main driver asks the questions in
// between and shows what happens; the batch driver takes the choice from its options.

#include "common/program_contract.h"
#include "frontend/driver/finder_verdict.h"
#include "frontend/driver/run_options.h"
#include "platform/child_program.h"
#include "platform/text_screen.h"

#include <optional>
#include <string>
#include <vector>

// Ten records are too few; the finder starts from eleven.
constexpr int fewest_records_for_finder = 11;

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
// it was, however the run ended, unless this user may not (the verdict then says what stayed);
// then judges the end on the screen that the finder shared. A finder that could not be started
// is the file access error, raised once it is stored back.
FinderVerdict finish_finder_run(const ReadyFinder& finder, const ChildEnd& end,
                                const TextScreen& screen);
