#include "dupefinder/worker_threads.h"

#include <thread>
#include <vector>

void run_on_threads(int thread_count, const std::function<void(int thread)>& work)
{
    std::vector<std::jthread> helpers;
    for (int thread = 1; thread < thread_count; ++thread)
        helpers.emplace_back(work, thread);
    work(0);
}
