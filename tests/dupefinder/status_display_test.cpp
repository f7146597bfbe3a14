/*
 * Checks the three ways a StatusDisplay can show its output: in the cells of a shared screen, on
 * one rewritten terminal line, and as plain lines of text. The screen tests write into a
 * TextScreen in memory and look at cells, attributes and cursor. The stream tests go through
 * stream_output, which lets a display write to a file and returns its bytes. Further tests cover
 * where error lines go and which write error is remembered.
 */
#include "dupefinder/status_display.h"

#include "tests/support/screen_text.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {
// Each cell has the attribute 0x4E, which no status text uses, so a changed cell shows by its
// attribute even where it is still blank.
TextScreen box_screen()
{
    TextScreen screen;
    fill_with_blanks(screen, 0x4E);
    screen.cursor_row = 5;
    screen.cursor_column = 10;
    screen.cursor_top_line = 0;
    screen.cursor_bottom_line = 13;
    return screen;
}

TEST(StatusDisplay, StatusTextsOverwriteTheCellsFromTheStatusPosition)
{
    TextScreen screen = box_screen();
    const TextScreen before = screen;
    StatusDisplay display = status_on_shared_screen(screen);
    show_status_text(display, "Nothing");
    // A cell is a character byte and an attribute byte, and a row has 80 cells: row 17, column 23
    // is at (17 - 1) * 160 + (23 - 1) * 2 = 2604. Until set_status_attribute is called the
    // attribute is 0x07.
    EXPECT_EQ(screen.cells[2604], 'N');
    EXPECT_EQ(screen.cells[2605], 0x07);
    set_status_attribute(display, status_attribute);
    show_status_text(display, "Indexing....");
    show_status_text(display, "Suspect: ");
    // Nothing is cleared before a text: the 9 characters of this one cover the start of the 12
    // before it, and the last three dots stay as its ending.
    EXPECT_EQ(screen_text(screen, 17, 23, 12), "Suspect: ...");
    show_suspect_name(display, "ABCDEF1 ");
    EXPECT_EQ(screen_text(screen, 17, 23, 26), "Suspect: ABCDEF1          ");
    // The name starts at column 23 + 9 = 32. Its 8 characters would end at column 39, yet the
    // status attribute reaches column 47, so the name's field is 16 cells wide and column 48 is
    // the first one left alone.
    EXPECT_EQ(attribute_at(screen, 17, 47), 0x1F);
    EXPECT_EQ(attribute_at(screen, 17, 48), 0x4E);
    show_status_text(display, "12 Suspects to BBS_DIRS.DUP");
    EXPECT_EQ(screen_text(screen, 17, 23, 28), "12 Suspects to BBS_DIRS.DUP ");
    for (int offset = 0; offset < screen_bytes; ++offset) {
        // The longest text has 27 characters and ends at column 49, so each cell before column 23
        // or from column 50 on must be as it was. The assertion stops at the first difference
        // instead of reporting one for each cell.
        if (offset < cell_offset(17, 23) || offset >= cell_offset(17, 50)) {
            ASSERT_EQ(screen.cells[offset], before.cells[offset]) << offset;
        }
    }
    EXPECT_EQ(screen.cursor_row, 5);
    EXPECT_EQ(screen.cursor_column, 10);
}

TEST(StatusDisplay, ALineAtTheCursorFollowsALineBreak)
{
    TextScreen screen = box_screen();
    StatusDisplay display = status_on_shared_screen(screen);
    show_line_at_cursor(display, "This program requires Pruneway.");
    EXPECT_EQ(screen_text(screen, 6, 1, 32), "This program requires Pruneway. ");
    EXPECT_EQ(attribute_at(screen, 6, 1), 0x07);
    // The line break takes the cursor from row 5 to row 6, column 1, and the 31 characters of the
    // text leave it at column 32.
    EXPECT_EQ(screen.cursor_row, 6);
    EXPECT_EQ(screen.cursor_column, 32);
}

TEST(StatusDisplay, ALineBreakOnTheBottomRowScrollsTheScreen)
{
    TextScreen screen = box_screen();
    // The mark in row 2 shows the scroll: it must turn up in row 1, while the cursor stays on row
    // 25.
    put_cell(screen, 2, 1, 'T', 0x07);
    screen.cursor_row = 25;
    StatusDisplay display = status_on_shared_screen(screen);
    show_line_at_cursor(display, "Error");
    EXPECT_EQ(character_at(screen, 1, 1), 'T');
    EXPECT_EQ(screen_text(screen, 25, 1, 6), "Error ");
    EXPECT_EQ(screen.cursor_row, 25);
}

TEST(StatusDisplay, TheCursorComesBackAsItWasAtTheStart)
{
    TextScreen screen = box_screen();
    StatusDisplay display = status_on_shared_screen(screen);
    hide_cursor(display);
    EXPECT_EQ(screen.cursor_visible, 0);
    // The shape is changed while the cursor is hidden, so the test tells restoring the shape of
    // the start from merely making the cursor visible again.
    screen.cursor_top_line = 6;
    finish_status_output(display);
    EXPECT_EQ(screen.cursor_visible, 1);
    EXPECT_EQ(screen.cursor_top_line, 0);
    EXPECT_EQ(screen.cursor_bottom_line, 13);
}

// What a display writes to a stream, captured in a file; a terminal line is a VT220's.
template <typename Writes> std::string stream_output(StatusOutput output, Writes writes)
{
    TemporaryDirectory directory;
    int descriptor = open("output", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    StatusDisplay display =
        output == StatusOutput::terminal_line
            ? status_on_terminal_line(descriptor,
                                      *terminal_line_controls_of_type("vt220", descriptor))
            : status_in_text_lines(descriptor);
    writes(display);
    // The output is read back while the temporary directory still exists, since it goes when this
    // function returns.
    close(descriptor);
    return read_file("output");
}

TEST(StatusDisplay, OnATerminalTheStatusRowIsRewrittenOnTheCurrentLine)
{
    std::string output = stream_output(StatusOutput::terminal_line, [](StatusDisplay& display) {
        hide_cursor(display);
        show_status_text(display, "Indexing....");
        show_status_text(display, "Suspect: ");
        show_status_text(display, "3 Suspects to BBS_DIRS.DUP");
        finish_status_output(display);
    });
    // Each text returns to the line's start and erases what is left behind it, so a shorter text
    // leaves no remains. No dots can survive from the text before, and the display writes those
    // after Suspect itself.
    EXPECT_EQ(output, "\x1B[?25l"
                      "\rIndexing....\x1B[K"
                      "\rSuspect: ...\x1B[K"
                      "\r3 Suspects to BBS_DIRS.DUP\x1B[K"
                      "\x1B[?25h\n");
}

TEST(StatusDisplay, OnATerminalALineAtTheCursorEndsTheStatusLine)
{
    std::string output = stream_output(StatusOutput::terminal_line, [](StatusDisplay& display) {
        show_status_text(display, "Indexing....");
        show_line_at_cursor(display, "Error 7 \x1B[2J");
        finish_status_output(display);
    });
    // The escape byte in the message comes out as an arrow, so the terminal does not obey it and
    // clear its screen. As the cursor was not hidden here, no sequence to show it follows.
    EXPECT_EQ(output, "\rIndexing....\x1B[K\nError 7 \u2190[2J\n");
}

// Without the shared screen an error line is a message on its own descriptor, standard error,
// once the status line is ended; on the shared screen it stands at the cursor.
TEST(StatusDisplay, AnErrorLineIsAMessageUnlessTheScreenIsShared)
{
    for (StatusOutput output : {StatusOutput::terminal_line, StatusOutput::text_lines}) {
        SCOPED_TRACE(output == StatusOutput::terminal_line ? "terminal line" : "text lines");
        TemporaryDirectory directory;
        // This file lies in the outer directory; stream_output works in one of its own, which is
        // gone again when the messages are read.
        int messages = open("messages", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::string status = stream_output(output, [&](StatusDisplay& display) {
            show_status_text(display, "Indexing....");
            show_error_line(display, "Error 7 \x1B[2J", messages);
            finish_status_output(display);
        });
        close(messages);
        // The open terminal line needs a line break before the message, whereas a text line has
        // been ended already.
        EXPECT_EQ(status, output == StatusOutput::terminal_line ? "\rIndexing....\x1B[K\n"
                                                                : "Indexing....\n");
        EXPECT_EQ(read_file("messages"), "pairscan: Error 7 \u2190[2J\n");
    }
    TextScreen screen = box_screen();
    StatusDisplay display = status_on_shared_screen(screen);
    // The descriptor -1 could take no message, so the text has to appear in the cells.
    show_error_line(display, "Error 7", -1);
    EXPECT_EQ(screen_text(screen, 6, 1, 8), "Error 7 ");
}

TEST(StatusDisplay, TheFirstTextThatTheStreamDoesNotTakeIsKept)
{
    // On Linux each write to /dev/full fails with ENOSPC. The descriptor is closed before the
    // second text, so a write then would fail with another error, which must not replace the
    // first.
    int full_device = open("/dev/full", O_WRONLY);
    ASSERT_GE(full_device, 0);
    StatusDisplay display = status_in_text_lines(full_device);
    show_status_text(display, "Indexing....");
    close(full_device);
    show_status_text(display, "Suspect: ");
    EXPECT_EQ(display.output_error, ENOSPC);
}

TEST(StatusDisplay, WithoutATerminalStatusTextsAreLinesAndNamesAreLeftOut)
{
    std::string output = stream_output(StatusOutput::text_lines, [](StatusDisplay& display) {
        hide_cursor(display);
        show_status_text(display, "Indexing....");
        show_status_text(display, "Suspect: ");
        show_suspect_name(display, "ABCDEF1 ");
        show_status_text(display, "1 Suspects to BBS_DIRS.DUP");
        show_line_at_cursor(display, "Error 8 - BBS_DIRS.DUP cannot be written - quitting.");
        finish_status_output(display);
    });
    // The suspect's name and the hiding of the cursor leave no bytes behind, so the stream holds
    // whole lines and no control sequences.
    EXPECT_EQ(output, "Indexing....\nSuspect: ...\n1 Suspects to BBS_DIRS.DUP\n"
                      "Error 8 - BBS_DIRS.DUP cannot be written - quitting.\n");
}
} // namespace
