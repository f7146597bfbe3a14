#pragma once
// Listings converted ahead on worker threads while one thread, the table's writer, plays the
// conversions back into the table and the progress sink in listing order. The workers only
// open and read listings; everything that the operator sees and the disk keeps happens in the
// writer. The writer takes a listing's log only when the file read ahead is still the one that
// the listing's name names, unchanged since, and not the table; else it converts the listing
// itself, as it would without workers. A large listing is converted in parts (listing_parts.h).
// The read-ahead is bounded: a worker writes into two log segments of its own and waits while
// both wait to be played back. Its pieces: the part dispatcher (part_dispatch.h), each worker's
// channel of two segments (segment_channel.h) and the writer's playback (ahead_playback.h);
// what they share, who guards it and why the writer never waits for ever, in ahead_state.h.

#include "frontend/listings/listing_conversion.h"
#include "frontend/listings/table_writer.h"

#include <cstdint>
#include <memory>
#include <vector>

struct ConversionThreads {
    int workers = 0; // none: the writer converts every listing itself
    // A listing longer than this is converted in parts of about this many bytes.
    std::uint64_t part_bytes = 256 * 1024;
};

// A worker for every core that the process may use but the writer's, up to a number that keeps
// the writer busy; none on one core.
ConversionThreads conversion_threads_for_this_machine();

struct AheadState;

// Owned by the thread that writes the table; its end stops the workers and waits for them.
struct ConversionAhead {
    std::unique_ptr<AheadState> state; // none: no workers
    ConversionAhead();
    ConversionAhead(ConversionAhead&&) noexcept;
    ConversionAhead& operator=(ConversionAhead&&) noexcept;
    ~ConversionAhead();
};

// Starts the workers on the listings, which stay as given until the conversion ends; the
// table is the one that the writer appends to. Workers whose threads cannot be started are
// left out; with none left, or without the thread that counts the listings' parts, there are
// no workers (no state).
ConversionAhead start_conversion_ahead(std::vector<ListingEntry> listings, NamingMode naming_mode,
                                       const HeaderLayout& layout, const ConversionThreads& threads,
                                       const TableWriter& table);

// Converts the next listing into the table as convert_listing does, reporting to the progress
// sink: by playing back its log, or by converting it here. Listings are taken in their order.
// Its ending comes back in the result as convert_listing's does, a run-time error of the table
// included; an exception on a worker ends the listing with the run-time error out_of_memory
// (memory ran out) or internal_error (anything else).
ListingResult take_converted_listing(ConversionAhead& ahead, TableWriter& writer,
                                     const ProgressSink& progress);
