/*
 * Spreads numbered jobs over the calling thread and its helpers through one shared counter. The
 * first exception waits in the queue until the helpers are joined.
 */
#include "filebase/parallel_jobs.h"

#include "platform/background_thread.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// Shared by the threads of one run_jobs: next_job is taken atomically; first_failure is
// guarded by failure_mutex.
struct JobQueue {
    std::atomic<std::size_t> next_job{0};
    std::size_t job_count = 0;
    std::mutex failure_mutex;
    std::exception_ptr first_failure;
};

void take_jobs(JobQueue& queue, int thread,
               const std::function<void(std::size_t job, int thread)>& job)
{
    for (;;) {
        std::size_t next = queue.next_job.fetch_add(1);
        if (next >= queue.job_count)
            return;
        try {
            job(next, thread);
        } catch (...) {
            std::lock_guard lock(queue.failure_mutex);
            if (!queue.first_failure)
                queue.first_failure = std::current_exception();
            // Moving the counter to the end makes each later take return at once; jobs already
            // taken still run to their end.
            queue.next_job = queue.job_count;
            return;
        }
    }
}
} // namespace

void run_jobs(std::size_t job_count, int thread_count,
              const std::function<void(std::size_t job, int thread)>& job)
{
    JobQueue queue;
    queue.job_count = job_count;
    // The calling thread is one of the count: 8 threads and 3 jobs give 2 helpers, while 0 jobs
    // give -1 and the loop starts none.
    int helper_count = static_cast<int>(std::min<std::size_t>(
                           job_count, static_cast<std::size_t>(std::max(thread_count, 1)))) -
                       1;
    {
        // The end of this block joins the helpers, which use queue and job by reference, so
        // first_failure can be read afterwards without the lock.
        std::vector<std::jthread> helpers;
        for (int thread = 1; thread <= helper_count; ++thread)
            helpers.push_back(
                start_background_thread([&queue, &job, thread] { take_jobs(queue, thread, job); }));
        take_jobs(queue, 0, job);
    }
    if (queue.first_failure)
        std::rethrow_exception(queue.first_failure);
}
