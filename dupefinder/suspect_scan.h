#pragma once
// The scan: walks the table once in name order and reports every run of neighbouring records
// whose names match, one suspect line per member and a separator after each group.

#include "dupefinder/command_tail.h"
#include "dupefinder/dupe_groups.h"
#include "dupefinder/status_display.h"
#include "dupefinder/suspect_report.h"
#include "dupefinder/table_cursor.h"

#include <string_view>

// What a name is compared with: the previous name in full-name mode, its short key in
// short-name mode.
std::string_view match_key(MatchMode match_mode, std::string_view previous_name);

// True when the current name matches the key of the previous name.
bool name_matches(MatchMode match_mode, std::string_view key, std::string_view current_name);

// Runs from the cursor's first record to the end of the table, adding each group to the
// groups as it writes it and showing each further member's name. Stops early when the report
// has failed.
void scan_for_suspects(TableCursor& cursor, MatchMode match_mode, SuspectReport& report,
                       DupeGroups& groups, StatusDisplay& display);
