#pragma once
// The reader of DESCRIPT.ION, the description file of 4DOS and of file managers: one line a
// file, unsorted, the name (in double quotes when it holds blanks), one or more blanks, then
// the description, which ends at the first Ctrl-D byte: program data may follow it. Lines
// without a name are passed over. The lines give no size or date.

#include "frontend/listings/board_entry.h"
#include "frontend/listings/listing_reader.h"

#include <optional>
#include <string_view>

// The entry of a line; none for a line without a name.
std::optional<BoardEntry> descript_ion_entry(std::string_view line);

// Reads the listing to its end and hands every entry to the sink.
void read_descript_ion(Listing& listing, const BoardEntrySink& entries);
