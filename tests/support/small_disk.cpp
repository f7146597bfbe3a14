/*
 * Runs the body in a forked child under a lowered file size limit and returns its exit status.
 */
#include "tests/support/small_disk.h"

#include <sys/wait.h>
#include <unistd.h>

int exit_code_on_a_small_disk(rlim_t file_size_limit_bytes, const std::function<int()>& body)
{
    pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        rlimit limit{file_size_limit_bytes, file_size_limit_bytes};
        // 125 stands for a limit that could not be set.
        _exit(setrlimit(RLIMIT_FSIZE, &limit) == 0 ? body() : 125);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
