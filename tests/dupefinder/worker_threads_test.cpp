/*
 * Checks that run_on_threads does every share exactly once even when too few threads can be
 * started, and that an exception from one share reaches the caller after the others are done.
 */
#include "dupefinder/worker_threads.h"

#include "tests/support/thread_room.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {
constexpr int thread_count = 6;

// How often each share was done.
std::vector<int> shares_done_on(int threads)
{
    std::vector<int> done(static_cast<std::size_t>(threads));
    // Each share writes only its own element, so the threads need no lock.
    run_on_threads(threads, [&done](int thread) { ++done[thread]; });
    return done;
}

TEST(WorkerThreads, WithRoomForFewerThreadsThanSharesTheCallingThreadDoesTheRest)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int room : {0, 2}) {
        SCOPED_TRACE(room);
        // What leave_room_for_threads changes stays in the child process, and the exit code
        // carries the result: 0 only when all six shares were done exactly once.
        EXPECT_EXIT(
            {
                leave_room_for_threads(room);
                std::exit(shares_done_on(thread_count) == std::vector<int>(thread_count, 1) ? 0
                                                                                            : 1);
            },
            testing::ExitedWithCode(0), "");
    }
}

// The other shares still run to their end before the exception comes out.
TEST(WorkerThreads, AShareThatThrowsHasItsExceptionThrownOnTheCallingThread)
{
    for (int failing : {0, 3}) {
        SCOPED_TRACE(failing);
        std::vector<int> done(thread_count);
        EXPECT_THROW(run_on_threads(thread_count,
                                    [&](int thread) {
                                        if (thread == failing)
                                            throw std::runtime_error("share failed");
                                        ++done[thread];
                                    }),
                     std::runtime_error);
        // The failing share threw before it counted, so its element is still 0. For share 3 the
        // counts are 1, 1, 1, 0, 1, 1, and setting that one allows a comparison with all ones.
        done[failing] = 1;
        EXPECT_EQ(done, std::vector<int>(thread_count, 1));
    }
}
} // namespace
