/*
 * Checks text output confined to a window of the screen, a full-screen window, and the text form
 * of printed numbers. The fixture fills the screen, keeps a copy and then selects the question
 * window, so a test can print through the console and compare the screen with the copy. Window
 * positions count from 1: window row 1, column 1 is screen row 15, column 12, and the window is 6
 * rows by 54 columns.
 */
#include "frontend/ui/text_window.h"
#include "tests/support/screen_text.h"

#include <gtest/gtest.h>

namespace {

// A screen whose every cell is distinct, so that any cell moved or overwritten shows.
class QuestionWindow : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The character gives the row and the attribute the column: row 15 holds 'P' and row 16
        // 'Q', so a scroll by one row turns the 'P' row into 'Q'.
        for (int row = 1; row <= screen_rows; ++row)
            for (int column = 1; column <= screen_columns; ++column)
                put_cell(screen, row, column, static_cast<std::uint8_t>('A' + row),
                         static_cast<std::uint8_t>(column));
        before = screen;
        set_question_window(console);
    }

    bool outside_window_unchanged() const
    {
        for (int row = 1; row <= screen_rows; ++row)
            for (int column = 1; column <= screen_columns; ++column) {
                // These bounds must match the window set in SetUp. Characters and attributes are
                // both compared, so a cell that only changes colour outside the window also
                // counts.
                bool inside = row >= 15 && row <= 20 && column >= 12 && column <= 65;
                if (!inside && screen.cells[cell_offset(row, column)] !=
                                   before.cells[cell_offset(row, column)])
                    return false;
                if (!inside &&
                    attribute_at(screen, row, column) != attribute_at(before, row, column))
                    return false;
            }
        return true;
    }

    TextScreen screen;
    TextScreen before;
    // Must stay declared after screen, because members are initialised in declaration order and
    // the console is built from it.
    Console console{screen};
};

TEST_F(QuestionWindow, FirstCharacterLandsAtRow15Column12)
{
    set_colours(console, 15, 1);
    print_text(console, "x");
    EXPECT_EQ(character_at(screen, 15, 12), 'x');
    // The attribute is background * 16 + foreground: 1 * 16 + 15 = 0x1F.
    EXPECT_EQ(attribute_at(screen, 15, 12), 0x1F);
    EXPECT_EQ(window_row(console), 1);
    EXPECT_EQ(window_column(console), 2);
}

TEST_F(QuestionWindow, SixLineBreaksScrollTheWindowOnce)
{
    set_colours(console, 14, 4);
    // The first five breaks go from window row 1 to row 6; the sixth has no row left and scrolls.
    for (int i = 0; i < 6; ++i)
        print_line_break(console);
    for (int row = 15; row <= 19; ++row)
        EXPECT_EQ(screen_text(screen, row, 12, 54), screen_text(before, row + 1, 12, 54));
    EXPECT_EQ(screen_text(screen, 20, 12, 54), std::string(54, ' '));
    EXPECT_EQ(attribute_at(screen, 20, 40), 0x4E);
    EXPECT_TRUE(outside_window_unchanged());
    EXPECT_EQ(window_row(console), 6);
    EXPECT_EQ(window_column(console), 1);
}

TEST_F(QuestionWindow, ClearBlanksOnlyTheWindowInTheCurrentColours)
{
    set_colours(console, 0, 7);
    // Moves the cursor off the window's first cell, so the cursor checks below prove that clearing
    // brings it back.
    locate(console, 3, 9);
    clear_window(console);
    for (int row = 15; row <= 20; ++row)
        for (int column = 12; column <= 65; ++column) {
            ASSERT_EQ(character_at(screen, row, column), ' ');
            ASSERT_EQ(attribute_at(screen, row, column), 0x70);
        }
    EXPECT_TRUE(outside_window_unchanged());
    EXPECT_EQ(screen.cursor_row, 15);
    EXPECT_EQ(screen.cursor_column, 12);
}

TEST_F(QuestionWindow, LongLinesWrapAtTheRightColumn)
{
    print_text(console, std::string(54, '='));
    EXPECT_EQ(character_at(screen, 15, 65), '=');
    // Filling column 65 doesn't wrap yet; the next row is untouched until one more character
    // arrives.
    EXPECT_EQ(character_at(screen, 16, 12), before.cells[cell_offset(16, 12)]);
    print_text(console, "+");
    EXPECT_EQ(character_at(screen, 16, 12), '+');
    EXPECT_TRUE(outside_window_unchanged());
}

TEST_F(QuestionWindow, ALineBreakAfterAFullLineStartsTheNextRowOnly)
{
    print_text(console, std::string(54, '='));
    // The wrap still pending after 54 characters and this break together advance one row, so "x"
    // lands on row 16, not 17.
    print_line_break(console);
    print_text(console, "x");
    EXPECT_EQ(character_at(screen, 16, 12), 'x');
}

TEST_F(QuestionWindow, TextPastTheBottomRightScrolls)
{
    // Window position 6, 54 is screen row 20, column 65. 'a' fills it, then 'b' forces a scroll
    // that lifts 'a' to row 19.
    locate(console, 6, 54);
    print_text(console, "ab");
    EXPECT_EQ(character_at(screen, 19, 65), 'a');
    EXPECT_EQ(character_at(screen, 20, 12), 'b');
    EXPECT_TRUE(outside_window_unchanged());
}

TEST(PrintedNumber, HasASignPlaceDigitsAndOneBlank)
{
    // A number that isn't negative gets a blank where the minus would stand.
    const std::pair<std::int64_t, const char*> cases[] = {
        {7, " 7 "}, {0, " 0 "}, {-12, "-12 "}, {12345, " 12345 "}};
    for (auto [number, text] : cases)
        EXPECT_EQ(printed_number(number), text);
}

TEST(FullScreenWindow, LocatesOnTheWholeScreen)
{
    TextScreen screen;
    Console console{screen};
    // Selected first so that the full-screen call has a smaller window to replace.
    set_question_window(console);
    set_full_screen_window(console);
    EXPECT_EQ(screen.cursor_row, 1);
    EXPECT_EQ(screen.cursor_column, 1);
    locate(console, 25, 80);
    print_text(console, "z");
    // Still on row 25, so filling the last cell did not scroll the screen.
    EXPECT_EQ(character_at(screen, 25, 80), 'z');
}

} // namespace
