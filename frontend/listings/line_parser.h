#pragma once
// What a line of a listing is, and the record that an entry line gives.

#include "frontend/listings/current_directory.h"
#include "frontend/listings/directory_record.h"
#include "frontend/listings/header_layout.h"

#include <cstddef>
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

// The texts of one file entry as a listing's columns hold them: the name and extension, the
// size right-aligned in 8 characters, the date as MM-DD-YY, the description.
struct EntryTexts {
    std::string_view name, size, date, description;
};

// Fills the record from the texts as an entry line's columns fill it: the name cut to the name
// column, then at its first "." into FILENAME and EXT; SIZE as it stands; FILEDATE by the date
// rule; DNO and DIRECTORY from the directory.
void put_entry_fields(const EntryTexts& texts, const CurrentDirectory& directory,
                      DirectoryRecord& record);
