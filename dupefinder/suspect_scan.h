#pragma once
// The scan: walks the table once in name order and reports every run of neighbouring records
// whose names match, one suspect line per member and a separator after each group.

#include "dupefinder/command_tail.h"
#include "dupefinder/dupe_groups.h"
#include "dupefinder/name_index.h"
#include "dupefinder/status_display.h"
#include "dupefinder/suspect_report.h"

// Scans the table in the index's order from its first record to its end, adding each group
// to the report and to the groups and showing each further member's name. Stops early when
// the report has failed or a read found the table cut short. The stretches of the table are scanned
// on thread_count threads, the calling thread among them, and handed over in order: the report, the
// groups and the screen come out the same on any number. The scan uses the index up: its memory is
// given back as the scan goes.
void scan_for_suspects(const BoundTable& table, NameIndex index, MatchMode match_mode,
                       SuspectReport& report, DupeGroups& groups, StatusDisplay& display,
                       int thread_count);
