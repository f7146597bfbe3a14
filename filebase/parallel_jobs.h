#pragma once
// Jobs handed out to threads one at a time, each thread taking the next as it ends one, so
// that jobs of very different sizes keep every thread busy. Each job writes its own result,
// so the results do not depend on how many threads ran them.

#include <cstddef>
#include <functional>

// Runs job(0, thread) .. job(job_count - 1, thread) on thread_count threads, the calling
// thread among them (thread 0), and returns when all have ended. An exception of a job
// stops the handing out and is thrown again here once every thread has ended.
void run_jobs(std::size_t job_count, int thread_count,
              const std::function<void(std::size_t job, int thread)>& job);
