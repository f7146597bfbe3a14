#pragma once
// What the threads of the conversion ahead share: the listings, the part dispatcher, each
// worker's channel of segments and the logs of the parts taken, each piece with what guards it.
// One mutex guards all that changes, so that a part is taken and its log queued in one step
// and the logs stay in listing order. Stopping goes by std::stop_token: one stop for the whole
// read-ahead, asked for at its end or at a failure, and one for each part, asked for when the
// writer gives the part up or the whole read-ahead stops; every wait of a worker or of the
// counting ends on it.
//
// The writer never waits for ever. It waits for the front log, the first part taken that it
// has not finished with (for a segment of it, or for its end), or, while no log is queued, for
// a worker to take the next part. While the front log's worker still converts that part it has
// taken no later one, so each of its two segments is the one it writes, a free one, or one that
// waits in the front log, which the writer plays back and gives back: the worker always gets a
// segment and goes on. While no log is queued no segment is out, and a worker without a part
// waits only for the counting, which waits for nothing. A part that the writer gives up ends at
// the next line start, as every wait of its worker ends on the part's stop; and a failure of
// any thread ends every wait of the writer.

#include "frontend/listings/conversion_ahead.h"
#include "frontend/listings/part_dispatch.h"
#include "frontend/listings/segment_channel.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <vector>

// What a worker makes of a part, as the writer finds it. Shared by the writer's queue and the
// worker that converts the part, which lets it go once the result is in.
struct PartLog {
    const PartTask task;
    SegmentChannel& channel; // the worker's
    // Asked for when the writer no longer takes the log, or the read-ahead stops; safe to share
    // by itself.
    std::stop_source give_up;

    // Guarded by the state's mutex. The worker writes start and stamp before it hands on a
    // segment or the result, so they hold still once the log is ready for the writer.
    std::optional<std::uint64_t> start;  // none: the part found no start
    std::optional<FileStamp> stamp;      // of the file read; none: none was opened
    std::deque<LogSegment*> segments;    // handed on, not yet played back
    std::optional<ListingResult> result; // the part is done

    PartLog(const PartTask& taken, SegmentChannel& worker_channel)
        : task(taken), channel(worker_channel)
    {
    }
};

// Owned by the writer's ConversionAhead; its end stops the threads and waits for them.
struct AheadState {
    // Set before the threads start; only read after.
    const std::vector<ListingEntry> listings;
    const NamingMode naming_mode;
    const HeaderLayout layout;
    const std::uint64_t part_bytes;
    const std::optional<FileStamp> table;
    // One for each worker, made before the threads start; the vector never grows, as a channel
    // cannot be moved.
    std::vector<SegmentChannel> channels;

    std::size_t next_to_take = 0; // the writer's next listing; the writer's alone

    // Guards what follows up to the stop, each channel's free segments and what changes in a
    // log.
    std::mutex mutex;
    PartDispatch dispatch;
    std::deque<std::shared_ptr<PartLog>> logs; // taken, not yet done with by the writer, in order
    std::exception_ptr failure; // of a worker or of the counting: the first ends the read-ahead
    std::condition_variable writer_wakeup; // a segment handed on, a part done, a failure

    // Asked for at the end of the read-ahead or at its first failure; safe to share by itself.
    std::stop_source stop;

    std::vector<std::jthread> threads; // the writer's; the end joins them before the rest goes

    AheadState(std::vector<ListingEntry> listings_to_convert, NamingMode mode,
               const HeaderLayout& header_layout, const ConversionThreads& threads_asked_for,
               std::optional<FileStamp> table_stamp);
    AheadState(const AheadState&) = delete;
    AheadState& operator=(const AheadState&) = delete;
    ~AheadState();
};

static_assert(!std::is_move_constructible_v<SegmentChannel>,
              "a worker's channel stays where its pointers point");
