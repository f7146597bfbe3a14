#pragma once
// A call that may wait on a condition variable, made on a thread of its own, for a test that
// acts once the call waits.

#include <memory>
#include <mutex>
#include <thread>

// Starts the call on a thread of its own with the lock on the mutex held, and returns once that
// thread has let the mutex go inside the call: it waits there, or has returned.
template <typename Call> std::jthread start_call_that_may_wait(std::mutex& mutex, Call call)
{
    auto called = std::make_shared<bool>(false); // guarded by the mutex
    std::jthread thread([&mutex, called, call]() mutable {
        std::unique_lock lock(mutex);
        *called = true;
        call(lock);
    });
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (*called)
                return thread;
        }
        std::this_thread::yield();
    }
}
