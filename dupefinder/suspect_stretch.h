#pragma once
// A stretch of the table in name order scanned on its own: its records that belong to a
// group, where each group opens and closes, and their lines of the report. Whether a record
// belongs to a group depends only on its neighbours in name order, so the stretches of a
// table can be scanned apart and their lines joined in order.

#include "dupefinder/command_tail.h"
#include "dupefinder/table_cursor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a name is compared with: the previous name in full-name mode, its short key in
// short-name mode.
std::string_view match_key(MatchMode match_mode, std::string_view previous_name);

// True when the current name matches the key of the previous name.
bool name_matches(MatchMode match_mode, std::string_view key, std::string_view current_name);

// A member of a group as its stretch found it.
struct StretchSuspect {
    std::uint32_t record_number = 0;
    StoredName name{};
    std::uint32_t line_start = 0; // where the line end before its line stands in the lines
    bool opens_group = false;     // it does not match the record before it
    bool closes_group = false;    // the record after it does not match it; a separator follows
};

// Owned by the scan, one for each stretch in the making; filled anew for each stretch.
struct SuspectStretch {
    std::string lines; // its suspect lines and separators, each behind its line end
    std::vector<StretchSuspect> suspects;
};

// How many entries before its first a stretch reads: the one whose name its first is compared
// with. The scan gives back the index's memory behind them and so depends on the stretch
// reading nothing earlier.
constexpr std::size_t stretch_look_behind = 1;

// A stretch whose storage holds the lines and members of up to so many records, made ready so
// that a scan on another thread never allocates.
SuspectStretch stretch_of_at_most(std::size_t records);

// The stretch of the records from first up to end in name order, of the cursor's table; end
// is at most first plus the records its storage was made for.
void scan_stretch(TableCursor cursor, MatchMode match_mode, std::size_t first, std::size_t end,
                  SuspectStretch& stretch);
