#include "platform/background_thread.h"

#include "tests/support/thread_room.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <csignal>
#include <cstdlib>

namespace {

// The signals that end the program reach the main thread only; a fault stays the faulting
// thread's own.
TEST(BackgroundThread, LeavesTheSignalsToTheMainThreadButThoseOfAFault)
{
    sigset_t mask;
    start_background_thread([&mask] { pthread_sigmask(SIG_BLOCK, nullptr, &mask); }).join();
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH})
        EXPECT_TRUE(sigismember(&mask, signal_number)) << signal_number;
    for (int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        EXPECT_FALSE(sigismember(&mask, signal_number)) << signal_number;
    sigset_t own;
    pthread_sigmask(SIG_BLOCK, nullptr, &own);
    EXPECT_FALSE(sigismember(&own, SIGINT)) << "the starting thread's mask stays";
}

bool same_signals(const sigset_t& one, const sigset_t& other)
{
    for (int signal_number = 1; signal_number < NSIG; ++signal_number)
        if (sigismember(&one, signal_number) != sigismember(&other, signal_number))
            return false;
    return true;
}

// Where no stack fits the thread is not started, the work is left to the caller, and the
// caller's signals stay as they were.
TEST(BackgroundThread, WithoutRoomForAStackItGivesBackNoThreadAndLeavesTheMaskAsItWas)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            leave_room_for_threads(0);
            sigset_t before;
            pthread_sigmask(SIG_BLOCK, nullptr, &before);
            bool worked = false;
            std::jthread thread = start_background_thread([&worked] { worked = true; });
            sigset_t after;
            pthread_sigmask(SIG_BLOCK, nullptr, &after);
            std::exit(!thread.joinable() && !worked && same_signals(before, after) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
