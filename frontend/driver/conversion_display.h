#pragma once
// The conversion on the front end's screen, in the question window: each listing's progress
// line, the marks on its row ("Errors", the directory of a new section, "FINISHED"), and the
// error handler's lines for a listing that is skipped.

#include "frontend/driver/listing_loop.h"
#include "frontend/ui/console.h"

// Owned by the main driver for the conversion.
struct ConversionDisplay {
    Console& console;
    int progress_row = 1; // window row of the progress line of the listing being converted
};

// The listing loop's sink that shows the conversion on the display, which outlives it.
ListingLoopSink display_sink(ConversionDisplay& display);
