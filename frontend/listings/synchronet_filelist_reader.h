#pragma once
// The reader of the file list that Synchronet boards export. A directory may begin with a
// header line (library, directory, "Files:" and a count) and a line of dashes under it; then
// one entry a line: the name padded to 12 or more, a "+" column when an extended description
// follows, an optional size (K, M or G allowed), a "-" column for a file missing on disk, an
// optional date, optional uploader, download date and download count columns, and the
// description. Extended description lines are indented; a blank line ends a directory.
//
// The columns after the date are told apart by the directory's entry lines together: a column
// of download dates or counts is a date or digits word that ends at one distance from the date
// in every dated line of the directory, with two blanks or more before it in one of them at
// least (a column's padding), and the description begins after the last such column; before
// the first of them stands the uploader. A directory of one dated line has no such columns.

#include "frontend/listings/board_entry.h"
#include "frontend/listings/listing_reader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the description of a directory's dated entry lines begins: this many characters after
// the end of the date; none when the description follows the date.
using DescriptionOffset = std::optional<std::size_t>;

// The offset of the entry lines of one directory.
DescriptionOffset description_offset(const std::vector<std::string>& entry_lines);

// The entry of an entry line of a directory with that offset.
BoardEntry synchronet_entry(std::string_view line, DescriptionOffset offset);

// Reads the listing to its end and hands every entry to the sink, a directory at a time.
void read_synchronet_filelist(Listing& listing, const BoardEntrySink& entries);
