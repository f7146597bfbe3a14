#pragma once
// Work split between threads: the calling thread takes the first share itself.

#include <functional>

// Runs work(0) to work(thread_count - 1) at the same time, work(0) on the calling thread, and
// returns when all have ended. One thread runs no other.
void run_on_threads(int thread_count, const std::function<void(int thread)>& work);
