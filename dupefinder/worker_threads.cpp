#include "dupefinder/worker_threads.h"

#include "platform/background_thread.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace {
// Each share's exception, kept by its own thread for the calling thread.
using ShareFailures = std::vector<std::exception_ptr>;

void run_share(const std::function<void(int thread)>& work, int thread, ShareFailures& failures)
{
    try {
        work(thread);
    } catch (...) {
        failures[thread] = std::current_exception();
    }
}

// The shares from the second on, each on a thread of its own where one can be started, and the
// calling thread's own; then those that found no thread. The helpers end with the scope.
void run_shares(int thread_count, const std::function<void(int thread)>& work,
                ShareFailures& failures)
{
    std::vector<std::jthread> helpers;
    helpers.reserve(failures.size());
    std::vector<int> shares_without_thread;
    for (int thread = 1; thread < thread_count; ++thread) {
        std::jthread helper = start_background_thread(
            [&work, thread, &failures] { run_share(work, thread, failures); });
        if (helper.joinable())
            helpers.push_back(std::move(helper));
        else
            shares_without_thread.push_back(thread);
    }
    run_share(work, 0, failures);
    for (int thread : shares_without_thread)
        run_share(work, thread, failures);
}
} // namespace

void run_on_threads(int thread_count, const std::function<void(int thread)>& work)
{
    ShareFailures failures(static_cast<std::size_t>(std::max(thread_count, 1)));
    run_shares(thread_count, work, failures);
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}
