#include "dupefinder/worker_threads.h"

#include "platform/background_thread.h"

#include <thread>
#include <vector>

void run_on_threads(int thread_count, const std::function<void(int thread)>& work)
{
    std::vector<std::jthread> helpers;
    for (int thread = 1; thread < thread_count; ++thread)
        helpers.push_back(start_background_thread([&work, thread] { work(thread); }));
    work(0);
}
