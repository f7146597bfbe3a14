#pragma once
// The questions the operator is asked, each in the question window through the field editor.

#include "frontend/driver/run_options.h"
#include "frontend/ui/console.h"

#include <string>

// "D", "N" or "1", or a blank for a blank answer (which the driver takes as names mode).
char ask_naming_mode(Console& console);

enum class RangeOutcome { listings_chosen, dupe_finder_alone };

// Fills the listing list, listing count and first directory number. A START of 0 gives
// dupe_finder_alone instead: the dupe finder is to run on the table of an earlier run, and
// then the program ends.
RangeOutcome ask_directory_range(Console& console, RunOptions& options);

// The typed name, blank-filled to 12 characters.
std::string ask_listing_file_name(Console& console);

void ask_header_layout(Console& console, HeaderLayout& layout);

// The delete answer as typed.
char ask_delete_listings(Console& console);

// Appends the option letters ("s", then "e" or "l") to the command tail.
void ask_finder_options(Console& console, std::string& command_tail);
