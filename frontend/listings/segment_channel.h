#pragma once
// A worker's channel of two log segments in the conversion ahead: the worker writes one while
// the writer plays the other back, and waits while both wait to be played back. A full segment
// goes to the writer in the log of its part and comes back here once it is played back.

#include "frontend/listings/conversion_log.h"

#include <array>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <vector>

// Guarded by the read-ahead's one mutex, which the worker and the writer hold when they call
// here. A channel cannot be moved, so that the segments stay where their pointers point.
struct SegmentChannel {
    std::array<LogSegment, 2> segments;
    std::vector<LogSegment*> free_segments; // neither written nor waiting to be played back
    std::condition_variable_any segment_given_back;

    SegmentChannel();
    SegmentChannel(const SegmentChannel&) = delete;
    SegmentChannel& operator=(const SegmentChannel&) = delete;
};

// An empty segment for the worker, waiting (the lock on the mutex held) while both are out;
// none once a stop is asked for.
LogSegment* take_free_segment(SegmentChannel& channel, std::unique_lock<std::mutex>& lock,
                              std::stop_token stop);

// A segment comes back to the channel, the mutex held; wake_segment_taker then wakes a worker
// that waits for it, best after the lock is let go.
void give_back_segment(SegmentChannel& channel, LogSegment* segment);
void wake_segment_taker(SegmentChannel& channel);
