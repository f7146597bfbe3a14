/*
 * Lowers the process's soft address space limit to its present mappings plus an allowance, given
 * in bytes or worked out from the default thread stack.
 */
#include "tests/support/thread_room.h"

#include <pthread.h>

#include <fstream>
#include <string>

namespace {
// VmSize of /proc/self/status: what the process maps now.
rlim_t mapped_bytes()
{
    std::ifstream status("/proc/self/status");
    // The figure is in kB after some blanks, which stoull skips: 2048 kB gives 2097152 bytes.
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmSize:"))
            return std::stoull(line.substr(7)) * 1024;
    return 0;
}

rlim_t thread_stack_bytes()
{
    pthread_attr_t attributes;
    std::size_t stack_bytes = 0;
    pthread_getattr_default_np(&attributes);
    pthread_attr_getstacksize(&attributes, &stack_bytes);
    pthread_attr_destroy(&attributes);
    return stack_bytes;
}
} // namespace

void leave_room_for_bytes(rlim_t bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = mapped_bytes() + bytes;
    setrlimit(RLIMIT_AS, &limit);
}

void leave_room_for_threads(int thread_count)
{
    rlim_t stack_bytes = thread_stack_bytes();
    // With stacks of 8 MiB, two threads get 20 MiB: the spare 4 MiB cannot hold a third stack.
    leave_room_for_bytes(stack_bytes * static_cast<rlim_t>(thread_count) + stack_bytes / 2);
}

bool runs_under_a_sanitizer()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#else
    return false;
#endif
}
