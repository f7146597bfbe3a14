#pragma once
// The dupe finder's run: the command tail and the checks before any work, the name index,
// the scan and the report, the status texts and the clean-up.
//
// How pairscan is built: its main picks where the texts go (the status display: the screen
// that pruneway shares, a terminal's line, or lines of text) and guards against signals; this
// driver alone takes the steps in order. The table reader binds BBS_DIRS.DBF, the name index
// sorts its names, the table cursor walks them in name order. The suspect scan cuts the index
// into stretches that worker threads scan apart (suspect_stretch, ordered_work) and hands each
// stretch's lines in order to the suspect report, which writes them. The exports read the
// report's groups back from the table in pieces that worker threads make into their text
// (group_walk, export_pieces), handed to each export's file in order; with an area map the
// files on disk are checked first (disk_context) and the exports show what was found. The
// folder stands on filebase/, common/ and platform/ alone: the platform layer prints into the cells
// and holds the terminal's control strings, so no file here writes a terminal sequence of its own.

#include "common/export_options.h"
#include "common/program_contract.h"
#include "dupefinder/status_display.h"
#include "dupefinder/table_reader.h"
#include "filebase/area_map.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whether a line names each export as soon as it is in place, on the message descriptor: on
// the screen that pruneway shares, whose batch run passes its standard error on to the finder,
// so that a long export is seen to end; not on a terminal's line, which the lines would cut.
enum class FinishedExports { unnamed, named };

// What a run takes from its surroundings besides the command tail.
struct DupeFinderSetup {
    CalendarDate today;
    std::uint64_t (*free_bytes_on_drive)() = nullptr;
    ExportOptions exports{};
    int message_descriptor = 2; // where error lines and the lines of the exports go: standard error
    FinishedExports finished_exports = FinishedExports::unnamed;
    std::optional<AreaMap> area_map{};       // read from --areas: the files on disk are checked
    std::vector<std::string> command_line{}; // the program's arguments, for the prune plan
};

// True when the free bytes reach 0.3 times the table's size; equal passes.
bool enough_disk_space(std::uint64_t table_bytes, std::uint64_t free_bytes);

// One run from the command tail to the group count at the status position and the exports;
// the exit code. The cursor is put back as it was on every way out; the lines of exports that
// failed follow. A status text or message that could not be written makes the exit code 1,
// with a line that says why.
int run_dupe_finder(std::string_view command_tail, StatusDisplay& display,
                    const DupeFinderSetup& setup);
