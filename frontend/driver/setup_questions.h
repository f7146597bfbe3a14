#pragma once
// The questions the operator is asked, each in the question window through the field editor.
// Each answer is decided once into a typed choice; the main driver asks them in turn.

#include "frontend/driver/run_options.h"
#include "frontend/ui/console.h"

#include <string>

// D gives the DIRxx mode, 1 the one-file mode, N and a blank answer the names mode.
NamingMode ask_naming_mode(Console& console);

enum class RangeOutcome { listings_chosen, dupe_finder_alone };

// Fills the listing list and first directory number. A START of 0 gives dupe_finder_alone
// instead: the dupe finder is to run on the table of an earlier run, and then the program
// ends.
RangeOutcome ask_directory_range(Console& console, RunOptions& options);

// The typed name, blank-filled to 12 characters.
std::string ask_listing_file_name(Console& console);

// The layout of the answer's header standard; the custom questions start from cHannel1's.
HeaderLayout ask_header_layout(Console& console);

DeleteListings ask_delete_listings(Console& console);

// Whether the dupe finder is run now: every answer but N runs it.
enum class RunDupeFinder { no, yes };
RunDupeFinder ask_run_dupe_finder(Console& console);

FinderChoice ask_finder_options(Console& console);
