#include "platform/terminal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

// Waits up to five seconds for the cursor position request on the terminal's master side.
bool request_arrives(int master)
{
    std::string received;
    while (received.find("\x1b[6n") == std::string::npos) {
        pollfd input{master, POLLIN, 0};
        std::array<char, 64> bytes{};
        if (poll(&input, 1, 5000) <= 0)
            return false;
        ssize_t count = read(master, bytes.data(), bytes.size());
        if (count <= 0)
            return false;
        received.append(bytes.data(), static_cast<std::size_t>(count));
    }
    return true;
}

// The start row that a program asks of its terminal, a pseudo-terminal that gives this
// answer to the request (none when empty).
int start_row_with_answer(std::string_view answer)
{
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(grantpt(master), 0);
    EXPECT_EQ(unlockpt(master), 0);
    std::string terminal_name = ptsname(master);
    std::array<int, 2> result{};
    EXPECT_EQ(pipe(result.data()), 0);
    pid_t child = fork();
    if (child == 0) {
        setsid();
        int terminal = open(terminal_name.c_str(), O_RDWR); // becomes the controlling terminal
        int row = terminal >= 0 ? ask_start_row() : -1;
        _exit(write(result[1], &row, sizeof row) == sizeof row ? 0 : 1);
    }
    close(result[1]);
    EXPECT_TRUE(request_arrives(master));
    if (!answer.empty()) {
        EXPECT_EQ(write(master, answer.data(), answer.size()), ssize_t(answer.size()));
    }
    int row = 0;
    EXPECT_EQ(read(result[0], &row, sizeof row), ssize_t(sizeof row));
    waitpid(child, nullptr, 0);
    close(result[0]);
    close(master);
    return row;
}

TEST(StartRow, IsTheRowTheTerminalReportsKeptWithinTheScreen)
{
    struct Case {
        std::string_view answer;
        int row;
    };
    const Case cases[] = {
        {"\x1b[7;1R", 7}, {"\x1b[1;80R", 1},  {"\x1b[25;1R", 25}, {"\x1b[40;1R", 25},
        {"\x1b[0;0R", 1}, {"xy\x1b[9;3R", 9}, {"", 25},
    };
    for (const Case& c : cases)
        EXPECT_EQ(start_row_with_answer(c.answer), c.row) << testing::PrintToString(c.answer);
}

} // namespace
