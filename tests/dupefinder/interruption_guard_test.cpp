/*
 * Checks that a termination signal during indexing restores the cursor and removes the index file,
 * while the process still dies of that signal.
 */
#include "dupefinder/interruption_guard.h"

#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {
TEST(InterruptionGuard, ASignalShowsTheCursorDeletesTheIndexAndEndsTheProgram)
{
    TemporaryDirectory directory;
    write_file("iname.fdx", "index");
    // The signal ends the process that receives it, so a child raises it and the parent inspects
    // what is left.
    pid_t child = fork();
    if (child == 0) {
        int descriptor = open("output", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        StatusDisplay display = status_on_terminal_line(
            descriptor, *terminal_line_controls_of_type("vt220", descriptor));
        guard_against_interruption(display);
        hide_cursor(display);
        show_status_text(display, "Indexing....");
        std::raise(SIGTERM);
        // Reached only if the signal did not end the child, which then exits normally and fails
        // the WIFSIGNALED check.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(read_file("output"), "\x1B[?25l\rIndexing....\x1B[K\x1B[?25h\n");
    EXPECT_FALSE(file_exists("iname.fdx"));
}
} // namespace
