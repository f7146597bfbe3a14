#pragma once
// Readying, running and storing back the dupe finder, and reading its group count.

#include "frontend/ui/console.h"

#include <cstdint>

// The dupe finder's stored and runnable names, and its temporary index.
constexpr const char* stored_finder_name = "pairscan.ovl";
constexpr const char* runnable_finder_name = "pairscan.exe";
constexpr const char* name_index_file = "iname.fdx";

// How the dupe finder's run ended: it was not run, or it ended with status 0 (its refusals
// included), or with another status or by a signal, or a signal to end the front end came
// while it ran.
enum class FinderOutcome { not_run, succeeded, failed, interrupted };

struct FinderRun {
    FinderOutcome outcome = FinderOutcome::not_run;
    int interrupting_signal = 0; // the signal that the front end is to end by
};

// Offers the dupe finder, runs it on the console's (shared) screen and tidies up after it;
// after an interruption too, so that the finder is stored back before the front end ends.
FinderRun hand_off_to_dupe_finder(Console& console);

// The number the group count cells at row 17, column 23 begin with, read to the end of the row.
std::int32_t read_back_group_count(const TextScreen& screen);
