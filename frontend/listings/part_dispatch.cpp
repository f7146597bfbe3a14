/*
 * Appends a part count for each listing in order, while workers take parts at a shared cursor,
 * next, that runs through those counts. Settling a listing makes the cursor jump past it. File
 * sizes are looked up before the mutex is taken, so slow file access holds up no worker.
 */
#include "frontend/listings/part_dispatch.h"

#include "frontend/listings/listing_reader.h"
#include "platform/files.h"

#include <algorithm>

namespace {

int part_count_of(const ListingEntry& entry, std::uint64_t part_bytes)
{
    std::optional<std::uint64_t> size_bytes = file_size(listing_file_name(entry.name));
    // Rounds up, to at least one: with parts of 1,000 bytes, 2,500 bytes make 3 parts, and an
    // empty or missing file makes 1.
    return static_cast<int>(
        std::max<std::uint64_t>(1, (size_bytes.value_or(0) + part_bytes - 1) / part_bytes));
}

} // namespace

// Each listing counted wakes one worker that waits for it, which keeps the counting quick
// while many wait at the start; the last wakes them all.
void count_every_part(PartDispatch& dispatch, std::mutex& mutex,
                      const std::vector<ListingEntry>& listings, std::uint64_t part_bytes,
                      std::stop_token stop)
{
    for (const ListingEntry& entry : listings) {
        int part_count = part_count_of(entry, part_bytes);
        std::lock_guard lock(mutex);
        if (stop.stop_requested())
            return;
        dispatch.part_counts.push_back(part_count);
        dispatch.counted.notify_one();
    }
    dispatch.counted.notify_all();
}

std::optional<PartTask> next_part_task(PartDispatch& dispatch, std::unique_lock<std::mutex>& lock,
                                       std::size_t listing_count, std::stop_token stop)
{
    PartTask& next = dispatch.next;
    for (;;) {
        if (stop.stop_requested())
            return std::nullopt;
        if (next.listing < dispatch.settled_listings)
            next = {dispatch.settled_listings, 0, 0};
        // Tested before the wait, because no count ever comes for a place past the last listing.
        if (next.listing == listing_count)
            return std::nullopt;
        if (next.listing >= dispatch.part_counts.size()) {
            dispatch.counted.wait(lock, stop,
                                  [&] { return next.listing < dispatch.part_counts.size(); });
            // The wait lets the mutex go, so the stop, the settled listings and the cursor are all
            // looked at afresh.
            continue;
        }
        next.part_count = dispatch.part_counts[next.listing];
        if (next.part < next.part_count)
            break;
        next = {next.listing + 1, 0, 0};
    }
    PartTask task = next;
    ++next.part;
    return task;
}

void settle_listing_parts(PartDispatch& dispatch, std::size_t listing)
{
    // Assigned as it comes, so listings must be settled in ascending order.
    dispatch.settled_listings = listing + 1;
}
