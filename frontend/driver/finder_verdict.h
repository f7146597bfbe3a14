#pragma once
// The one verdict on how a dupe finder's run ended, judged from how its process ended, the
// screen it left and what storing it back left; the interactive and the batch drivers take
// their summary, lines and status from it.

#include "platform/child_program.h"
#include "platform/text_screen.h"

#include <cstdint>
#include <string>

// How the finder's run ended. Its refusals end with status 0 as a counted run does; they are
// told apart by the status position, where the finder writes its count text only once the
// report is written.
enum class FinderEnding {
    // Status 0 and the count text: the report is written.
    counted,
    // The status of an export that failed: the report is written, not every export.
    counted_without_every_export,
    // Status 0 and another text, e.g. "Nothing here to process!!": no report is written.
    refused,
    // Another status; or there was no finder to run.
    failed,
    // A signal ended the finder.
    ended_by_signal,
    // The finder could not be started.
    could_not_start,
    // A signal to end pruneway came while the finder ran, and was passed on to it.
    interrupted,
};

struct FinderVerdict {
    FinderEnding ending = FinderEnding::failed; // a verdict without a run: no finder ran
    std::int32_t group_count = 0; // the number the status text begins with, as summaries show it
    std::string status_text;      // the status text as the screen shows it, in UTF-8
    int interrupting_signal = 0;  // the signal that pruneway is to end by
    // What stayed of a copy here that this user may not change, and why, e.g. "PAIRSCAN.OVL
    // mark unchanged: Operation not permitted"; empty when nothing stayed.
    std::string unchanged_line;
};

// The verdict on a finder's run that ended so, on the screen that it shared, once it was stored
// back with the line that says what stayed.
FinderVerdict judge_finder_end(const ChildEnd& end, const TextScreen& screen,
                               std::string unchanged_line);

// The number that the status text at the status position begins with, read to the end of
// the row.
std::int32_t read_back_group_count(const TextScreen& screen);

// The status text at the status position to the end of the row, without trailing blanks.
std::string read_back_status_text(const TextScreen& screen);
