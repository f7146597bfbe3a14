#pragma once
// The dupe finder's run: the command tail and the checks before any work, the name index,
// the scan and the report, the status texts and the clean-up.

#include "dupefinder/status_display.h"
#include "dupefinder/table_reader.h"

#include <cstdint>
#include <string_view>

// The table as the dupe finder names it; names are matched without regard to case.
constexpr std::string_view table_dos_name = "bbs_dirs.dbf";

// What a run takes from its surroundings besides the command tail.
struct DupeFinderSetup {
    CalendarDate today;
    std::uint64_t (*free_bytes_on_drive)() = nullptr;
};

// True when the free bytes reach 0.3 times the table's size; equal passes.
bool enough_disk_space(std::uint64_t table_bytes, std::uint64_t free_bytes);

// One run from the command tail to the group count at the status position; the exit code.
// The cursor is put back as it was on every way out.
int run_dupe_finder(std::string_view command_tail, StatusDisplay& display,
                    const DupeFinderSetup& setup);
