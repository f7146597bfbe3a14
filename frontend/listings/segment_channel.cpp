/*
 * Lends out the channel's own segments by pointer: taking one removes it from the free list and
 * clears it, and giving it back makes it available again.
 */
#include "frontend/listings/segment_channel.h"

SegmentChannel::SegmentChannel()
{
    for (LogSegment& segment : segments)
        free_segments.push_back(&segment);
}

LogSegment* take_free_segment(SegmentChannel& channel, std::unique_lock<std::mutex>& lock,
                              std::stop_token stop)
{
    // The wait returns the predicate's result, which can be true even after a stop, so the stop is
    // tested separately.
    if (!channel.segment_given_back.wait(lock, stop,
                                         [&] { return !channel.free_segments.empty(); }) ||
        stop.stop_requested())
        return nullptr;
    LogSegment* segment = channel.free_segments.back();
    channel.free_segments.pop_back();
    clear(*segment);
    return segment;
}

void give_back_segment(SegmentChannel& channel, LogSegment* segment)
{
    channel.free_segments.push_back(segment);
}

void wake_segment_taker(SegmentChannel& channel)
{
    channel.segment_given_back.notify_one();
}
