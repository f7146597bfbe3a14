#include "platform/background_thread.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <csignal>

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

} // namespace
