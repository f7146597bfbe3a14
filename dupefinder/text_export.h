#pragma once
// The suspect report for reading in a terminal or a mail: its lines without printer codes, in
// UTF-8 with LF line ends, then the totals and the per-area table.

#include "dupefinder/dupe_groups.h"
#include "dupefinder/export_sink.h"
#include "dupefinder/keep_rule.h"
#include "dupefinder/table_reader.h"

void write_text_export(ExportSink& sink, const BoundTable& table, const DupeGroups& groups,
                       KeepRule keep_rule, const CalendarDate& today);
