#pragma once
// The reader of FILES.BBS, the description file that many boards keep in each area directory:
// one entry a line, the name its first word (up to a blank or tab) and the description the
// rest, with an optional size (digits, commas allowed) and date between them in either order.
// A line whose first byte is "-" is a comment; one whose first byte is a blank or tab, or
// whose first non-blank character is "|" or "+", continues the description of the entry
// before it; a first byte "@" marks a hidden file, read as an entry. Empty lines, and lines
// that begin with another control byte or a byte above 126, are text of the listing.

#include "frontend/listings/board_entry.h"
#include "frontend/listings/listing_reader.h"

#include <optional>
#include <string_view>

// The entry of a line; none for a comment, a continuation or text.
std::optional<BoardEntry> files_bbs_entry(std::string_view line);

// Reads the listing to its end and hands every entry to the sink.
void read_files_bbs(Listing& listing, const BoardEntrySink& entries);
