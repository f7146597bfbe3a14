#pragma once
// What a line of a listing is, and the record that an entry line gives.

#include "frontend/listings/current_directory.h"
#include "frontend/listings/directory_record.h"
#include "frontend/listings/header_layout.h"

#include <string_view>

// Skipped: continuation and box-drawing lines. Section start: an empty line of the one-file
// listing. Entry: every other line, an empty one in the other modes too.
enum class LineKind { skipped, section_start, entry };

LineKind line_kind(std::string_view line, NamingMode naming_mode);

// The record that an entry line gives.
DirectoryRecord parse_entry_line(std::string_view line, const CurrentDirectory& directory);
// The same into a record that is used again for every line.
void parse_entry_line(std::string_view line, const CurrentDirectory& directory,
                      DirectoryRecord& record);
