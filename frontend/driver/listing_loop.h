#pragma once
// The listing loop that every driver of the conversion runs: each listing of the list
// converted into the open table in turn, its records secured (on the disk, and the open table
// still BBS_DIRS.DBF, before a listing is deleted), the listing deleted when asked, and after
// an error either the next listing or the end of the run. What a driver shows of it goes
// through its sink; nothing here prints.

#include "frontend/driver/run_options.h"
#include "frontend/listings/conversion_ahead.h"
#include "frontend/listings/listing_conversion.h"
#include "frontend/listings/table_writer.h"
#include "frontend/run_error.h"

#include <functional>
#include <optional>

// How a driver shows the loop: the progress of each listing, its end, and the errors after
// which the loop goes on with the next listing.
struct ListingLoopSink {
    ProgressSink progress;
    // The listing's records are secured; it is deleted next when the options ask for it.
    std::function<void(const ListingEntry& entry)> listing_finished;
    // The error that skipped the rest of the listing (or its delete), before the records so
    // far are secured.
    std::function<void(const ListingEntry& entry, const RunError& error)> listing_failed;
};

struct ListingLoopOutcome {
    // A malformed record was written or a listing held an overlong line.
    bool format_error = false;
    // The run-time error after which, by after_error, the run does not go on; none when the
    // loop went through the list.
    std::optional<RunError> ending_error;
};

// Converts one listing into the table, its records handed to the writer: the listing's result.
using ListingConverter = std::function<ListingResult()>;

// Takes one listing of a loop: converts it by the converter, secures its records and deletes it
// when asked; after each error that lets the run go on, shows it through the sink and secures
// the records so far. Returns the error after which the run ends, if any.
std::optional<RunError> take_listing(const ListingEntry& entry, DeleteListings delete_listings,
                                     TableWriter& writer, const ListingLoopSink& sink,
                                     const ListingConverter& converter,
                                     ListingLoopOutcome& outcome);

// Runs the loop over the options' listing list, the listings converted ahead on the threads
// given. An error after which the run ends ends the loop there, with the error in the outcome
// for the driver's error handler, and the listings after it are not touched.
ListingLoopOutcome
convert_listing_list(const RunOptions& options, TableWriter& writer, const ListingLoopSink& sink,
                     const ConversionThreads& threads = conversion_threads_for_this_machine());
