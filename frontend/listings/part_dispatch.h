#pragma once
// The part dispatcher of the conversion ahead: the parts of every listing counted by its size,
// ahead of the workers, and handed to the workers one by one in listing order, the parts of a
// listing in their order; a listing that the writer has settled is handed to no one.

#include "frontend/listings/listing_conversion.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

// A part of a listing, as a worker takes it.
struct PartTask {
    std::size_t listing = 0;
    int part = 0;
    int part_count = 0; // of the listing
};

// Guarded by the read-ahead's one mutex, which the counting takes and the workers and the
// writer hold when they call here.
struct PartDispatch {
    std::vector<int> part_counts;        // of the listings counted so far, in their order
    PartTask next;                       // the part handed out next, once its listing is counted
    std::size_t settled_listings = 0;    // the writer takes no more parts of these listings
    std::condition_variable_any counted; // a listing's parts are counted
};

// Counts the parts of every listing in turn: one for a listing that is not there. Ends early
// once a stop is asked for.
void count_every_part(PartDispatch& dispatch, std::mutex& mutex,
                      const std::vector<ListingEntry>& listings, std::uint64_t part_bytes,
                      std::stop_token stop);

// The next part to convert, waiting (the lock on the mutex held) while its listing is not yet
// counted; none when every listing is handed out, or once a stop is asked for.
std::optional<PartTask> next_part_task(PartDispatch& dispatch, std::unique_lock<std::mutex>& lock,
                                       std::size_t listing_count, std::stop_token stop);

// The writer takes no more parts of the listing, nor of those before it; the mutex held.
void settle_listing_parts(PartDispatch& dispatch, std::size_t listing);
