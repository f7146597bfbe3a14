#pragma once
// Turns the entry lines of a listing into table records, with its progress line.

#include "frontend/listings/current_directory.h"
#include "frontend/listings/directory_record.h"
#include "frontend/listings/header_layout.h"
#include "frontend/listings/listing_reader.h"
#include "frontend/listings/table_writer.h"
#include "frontend/ui/console.h"

#include <string_view>

// What one listing's conversion hands back to the main driver.
struct ListingProgress {
    int progress_row = 1;      // window row of the listing's progress line
    bool format_error = false; // a malformed record was written
};

// The record that an entry line gives.
DirectoryRecord parse_entry_line(std::string_view line, const CurrentDirectory& directory);
// The same into a record that is used again for every line.
void parse_entry_line(std::string_view line, const CurrentDirectory& directory,
                      DirectoryRecord& record);

// Prints the progress line, then converts every line up to the listing's end. The progress
// is filled as it goes, so that it holds when a run-time error leaves early.
void convert_lines(Console& console, Listing& listing, NamingMode naming_mode,
                   const HeaderLayout& layout, int entry_number, CurrentDirectory& directory,
                   TableWriter& writer, ListingProgress& progress);
