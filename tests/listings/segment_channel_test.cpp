// A worker's channel of two log segments: the third segment asked for waits until one is
// given back, and a stop ends that wait without one.
#include "frontend/listings/segment_channel.h"

#include "tests/support/waiting_call.h"

#include <gtest/gtest.h>

namespace {

// Asks the channel for a segment on a thread of its own and returns once it waits for one.
std::jthread start_taking(SegmentChannel& channel, std::mutex& mutex, std::stop_token stop,
                          LogSegment*& taken)
{
    return start_call_that_may_wait(mutex, [&channel, stop, &taken](auto& lock) {
        taken = take_free_segment(channel, lock, stop);
    });
}

} // namespace

TEST(SegmentChannel, ASegmentAskedForWhileBothAreOutComesOnceOneIsGivenBack)
{
    SegmentChannel channel;
    std::mutex mutex;
    std::unique_lock lock(mutex);
    LogSegment* first = take_free_segment(channel, lock, {});
    LogSegment* second = take_free_segment(channel, lock, {});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    first->records = 5;
    lock.unlock();
    LogSegment* third = nullptr;
    std::jthread worker = start_taking(channel, mutex, {}, third);

    lock.lock();
    give_back_segment(channel, first);
    lock.unlock();
    wake_segment_taker(channel);
    worker.join();

    EXPECT_EQ(third, first);
    EXPECT_EQ(third->records, 0u) << "a segment taken is empty";
}

TEST(SegmentChannel, AStopEndsTheWaitForASegmentWithoutOne)
{
    SegmentChannel channel;
    std::mutex mutex;
    std::stop_source stop;
    std::unique_lock lock(mutex);
    take_free_segment(channel, lock, {});
    take_free_segment(channel, lock, {});
    lock.unlock();
    LogSegment* taken = &channel.segments[0];
    std::jthread worker = start_taking(channel, mutex, stop.get_token(), taken);

    stop.request_stop();
    worker.join();

    EXPECT_EQ(taken, nullptr);
    lock.lock();
    give_back_segment(channel, &channel.segments[0]);
    EXPECT_EQ(take_free_segment(channel, lock, stop.get_token()), nullptr)
        << "none once stopped, even with one free";
}
