#pragma once
// The dupe groups as CSV (RFC 4180): a header row, then one row a copy in report order,
// text in UTF-8, every row ended by CR LF.

#include "dupefinder/export_pieces.h"
#include "dupefinder/export_sink.h"

// Columns: group (from 1), name, ext, area_number, area_name, size (empty without one), date
// (YYYY-MM-DD, empty without a real one), description, keep (1 for the kept member, else 0).
void write_csv_export(ExportSink& sink, const ExportedGroups& exported);
