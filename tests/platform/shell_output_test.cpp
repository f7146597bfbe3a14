#include "platform/shell_output.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct DescriptionCase {
    const char* terminal_type;
    std::optional<TerminalLineControls> controls;
};

TEST(TerminalLineControls, ComeFromTheTerminalsDescription)
{
    const DescriptionCase cases[] = {
        {"vt220", TerminalLineControls{"\r", "\x1B[K", "\x1B[?25l", "\x1B[?25h"}},
        // The VT100 clears the line after a padding delay and cannot hide its cursor.
        {"vt100", TerminalLineControls{"\r", "\x1B[K", "", ""}},
        // A terminal that cannot clear a line gets lines of text instead.
        {"dumb", std::nullopt},
        {"no-such-terminal", std::nullopt},
    };
    for (const DescriptionCase& description : cases) {
        SCOPED_TRACE(description.terminal_type);
        EXPECT_EQ(terminal_line_controls_of_type(description.terminal_type, STDOUT_FILENO),
                  description.controls);
    }
}

TEST(TerminalLineControls, APipeIsNoTerminalLine)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    EXPECT_EQ(terminal_line_controls(ends[1]), std::nullopt);
    close(ends[0]);
    close(ends[1]);
}

} // namespace
