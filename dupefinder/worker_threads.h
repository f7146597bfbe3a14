#pragma once
// Work split between threads: the calling thread takes the first share itself.

#include <functional>

// Runs work(0) to work(thread_count - 1) at the same time, work(0) on the calling thread, and
// returns when all have ended. One thread runs no other. A share whose thread cannot be started
// is done on the calling thread after its own. The first exception of a share is thrown on the
// calling thread once every share has ended.
void run_on_threads(int thread_count, const std::function<void(int thread)>& work);
