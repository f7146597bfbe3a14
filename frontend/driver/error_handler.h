#pragma once
// The front end's error handler on the screen: it prints the operator's line for a run-time
// error at the cursor and says how the run goes on, by the error number alone.

#include "frontend/listings/listing_conversion.h"
#include "frontend/run_error.h"
#include "frontend/ui/console.h"

// Prints the operator's line for the error, and for an unidentified error of a file
// operation a line with the file and the system's reason; returns after_error(number). The
// listing is the one the listing loop was converting when the error came from there.
AfterError handle_run_error(Console& console, const RunError& error,
                            const ListingEntry& listing = {});

// Blanks up to the next print zone (screen columns 1, 15, 29, 43, 57), or a line break when
// that zone would start at column 67 or beyond.
void advance_to_next_print_zone(Console& console);
