#pragma once
// The dupe groups as one JSON object: the table's record count, the match mode, the groups
// with their members, the totals and the per-area table; text in UTF-8.

#include "dupefinder/command_tail.h"
#include "dupefinder/export_pieces.h"
#include "dupefinder/export_sink.h"

// Members carry the CSV's fields, keep as true or false and a missing size or date as null.
// Each group stands on a line of its own.
void write_json_export(ExportSink& sink, const ExportedGroups& exported, MatchMode match_mode);
