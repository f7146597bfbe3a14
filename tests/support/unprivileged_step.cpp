/*
 * Forks a child that gives up root, runs the step and sends its string through a pipe to the
 * waiting parent.
 */
#include "tests/support/unprivileged_step.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

std::string as_unprivileged_user(const std::function<std::string()>& step)
{
    int result_pipe[2];
    if (pipe(result_pipe) != 0)
        return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(result_pipe[0]);
        passwd* nobody = getpwnam("nobody");
        // The groups go before the user: after setuid the process has no right to change them.
        if (geteuid() == 0 && (nobody == nullptr || setgroups(0, nullptr) != 0 ||
                               setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0))
            _exit(1);
        std::string result = step();
        [[maybe_unused]] ssize_t written = write(result_pipe[1], result.data(), result.size());
        _exit(0);
    }
    // While the parent held this end open, its read would never see the end of the data.
    close(result_pipe[1]);
    std::string result;
    char buffer[512];
    for (ssize_t count; (count = read(result_pipe[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(count));
    close(result_pipe[0]);
    waitpid(child, nullptr, 0);
    return result;
}
