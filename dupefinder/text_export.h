#pragma once
// The suspect report for reading in a terminal or a mail: its lines without printer codes, in
// UTF-8 with LF line ends, then the totals and the per-area table.

#include "dupefinder/export_pieces.h"
#include "dupefinder/export_sink.h"

void write_text_export(ExportSink& sink, const ExportedGroups& exported, const CalendarDate& today);
