/*
 * Checks how judge_finder_end turns the end of a child process and the text on the screen into a
 * FinderVerdict. Small builders make a ChildEnd for an exit, a signal or a failed start, and
 * screen_showing puts a text on row 17 of a blank screen. Each case goes through both and is
 * compared on its ending, group count, status text and interrupting signal.
 */
#include "frontend/driver/finder_verdict.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <string_view>

namespace {

ChildEnd exited_with(int status)
{
    ChildEnd end;
    end.started = true;
    end.exit_status = status;
    return end;
}

ChildEnd ended_by(int signal_number)
{
    ChildEnd end;
    end.started = true;
    end.ending_signal = signal_number;
    return end;
}

ChildEnd not_started(int error)
{
    // Only the start error is set; started keeps its default, unlike in the two builders above.
    ChildEnd end;
    end.start_error = error;
    return end;
}

// A signal that reached pruneway, passed on to a finder that then ended as given.
ChildEnd interrupted(ChildEnd end, int signal_number)
{
    end.interrupting_signal = signal_number;
    return end;
}

// It fills columns 23 to 49 when written at column 23, the position at which the cases expect a
// valid count.
constexpr const char* count_text = "12 Suspects to BBS_DIRS.DUP";

struct VerdictCase {
    const char* what;
    ChildEnd end;
    const char* text; // on the status row, from the column
    int column;
    FinderEnding ending;
    std::int32_t group_count;
};

// Writes the text cell by cell from the given column; an empty text leaves the row blank.
TextScreen screen_showing(std::string_view text, int column)
{
    TextScreen screen;
    fill_with_blanks(screen);
    for (char character : text)
        put_cell(screen, 17, column++, static_cast<std::uint8_t>(character), 0x1f);
    return screen;
}

TEST(FinderVerdict, IsJudgedByHowTheFinderEndedAndWhatItLeftAtTheStatusPosition)
{
    // With exit status 0 the text decides: the count must start at column 23 with nothing after
    // it, otherwise the ending is refused. Status 3 still means counted but with an export
    // lacking, and statuses 1 and 255 are failures whatever the text. An interrupting signal
    // outranks both a clean exit and a failed start. The group count is read independently of the
    // ending, so a misplaced count is refused and still yields 12.
    const VerdictCase cases[] = {
        {"a count", exited_with(0), count_text, 23, FinderEnding::counted, 12},
        {"no groups", exited_with(0), "0 Suspects to BBS_DIRS.DUP", 23, FinderEnding::counted, 0},
        {"no table", exited_with(0), "Nothing here to process!!", 23, FinderEnding::refused, 0},
        {"too little disk space", exited_with(0), "Not enough disk space for processing!!", 23,
         FinderEnding::refused, 0},
        {"no report file", exited_with(0), "File open error - quitting.", 23, FinderEnding::refused,
         0},
        // Its refusal of a tail without the token goes to the cursor, below the status row.
        {"no token", exited_with(0), "", 23, FinderEnding::refused, 0},
        {"the count a column further on", exited_with(0), count_text, 24, FinderEnding::refused,
         12},
        {"the count and more", exited_with(0), "12 Suspects to BBS_DIRS.DUP!", 23,
         FinderEnding::refused, 12},
        {"an export not written", exited_with(3), count_text, 23,
         FinderEnding::counted_without_every_export, 12},
        {"an error line", exited_with(1), count_text, 23, FinderEnding::failed, 12},
        {"another status", exited_with(255), "Indexing....", 23, FinderEnding::failed, 0},
        {"a signal", ended_by(SIGKILL), count_text, 23, FinderEnding::ended_by_signal, 12},
        {"not started", not_started(EACCES), "", 23, FinderEnding::could_not_start, 0},
        {"a signal to pruneway", interrupted(exited_with(0), SIGTERM), count_text, 23,
         FinderEnding::interrupted, 12},
        {"a signal to pruneway before the start", interrupted(not_started(EINTR), SIGINT), "", 23,
         FinderEnding::interrupted, 0},
    };
    for (const VerdictCase& verdict_case : cases) {
        SCOPED_TRACE(verdict_case.what);
        TextScreen screen = screen_showing(verdict_case.text, verdict_case.column);

        FinderVerdict verdict = judge_finder_end(verdict_case.end, screen, "");

        EXPECT_EQ(verdict.ending, verdict_case.ending);
        EXPECT_EQ(verdict.group_count, verdict_case.group_count);
        // The status text is taken from column 23 on, so the case at column 24 expects one leading
        // blank, and blanks after the text are not part of it. A case's column must not be below
        // 23, as the difference is used as a length.
        EXPECT_EQ(verdict.status_text,
                  std::string(verdict_case.column - 23, ' ') + verdict_case.text);
        EXPECT_EQ(verdict.interrupting_signal, verdict_case.end.interrupting_signal);
    }
}

} // namespace
