#pragma once
// A full disk made real: a body of test code run in a child process whose files may not grow
// past a limit, so that a write past it fails with EFBIG as on a full disk.

#include <sys/resource.h>

#include <functional>

// The body's result as the child's exit code; -1 when the child ended by a signal.
int exit_code_on_a_small_disk(rlim_t file_size_limit_bytes, const std::function<int()>& body);
