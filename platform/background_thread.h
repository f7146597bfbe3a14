#pragma once
// Threads that work beside the main thread and leave the signals to it, so that the handlers
// that put the terminal back run where they always did.

#include <functional>
#include <thread>

// Starts the work on a thread of its own with every signal blocked but those of a fault. When
// the system cannot start a thread (no room for its stack, too many threads), the thread given
// back is empty (not joinable) and the work is not done: the caller does it some other way.
// The calling thread's signal mask is as it was on every way out.
std::jthread start_background_thread(std::function<void()> work);
