#pragma once
// Threads that work beside the main thread and leave the signals to it, so that the handlers
// that put the terminal back run where they always did.

#include <functional>
#include <thread>

// Starts the work on a thread of its own with every signal blocked but those of a fault.
std::jthread start_background_thread(std::function<void()> work);
