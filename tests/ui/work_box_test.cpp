/*
 * Checks the box drawn around the question window: its frame, colours, shadow, final cursor
 * position and sound. Each test starts from a blank screen with attribute 0x70, so cells the
 * drawing leaves alone can be told from those it recolours. The red box is also drawn over a blue
 * one, to show that the second drawing replaces the colours and leaves the shadow as it was.
 */
#include "frontend/ui/text_window.h"
#include "frontend/ui/work_box.h"
#include "tests/support/screen_text.h"

#include <gtest/gtest.h>

namespace {

std::string frame_line(char left, char middle, char right)
{
    // 1 + 54 + 1 = 56 characters, the span of columns 11 to 66.
    return std::string(1, left) + std::string(54, middle) + std::string(1, right);
}

class WorkBox : public ::testing::Test {
  protected:
    void SetUp() override
    {
        fill_with_blanks(screen, 0x70);
    }
    TextScreen screen;
    Console console{screen};
};

TEST_F(WorkBox, BlueBoxHasItsFrameInsideAndShadow)
{
    draw_work_box(console, BoxColours::blue);
    EXPECT_EQ(screen_text(screen, 14, 11, 56), frame_line('\xD5', '\xCD', '\xB8'));
    EXPECT_EQ(screen_text(screen, 21, 11, 56), frame_line('\xD4', '\xCD', '\xBE'));
    for (int row = 15; row <= 20; ++row)
        EXPECT_EQ(screen_text(screen, row, 11, 56), frame_line('\xB3', ' ', '\xB3'));
    for (int row = 14; row <= 21; ++row)
        for (int column = 11; column <= 66; ++column)
            ASSERT_EQ(attribute_at(screen, row, column), 0x1F) << row << "," << column;
    // The shadow starts one row below the box's top and two columns right of its left edge, so
    // this cell and column 12 of row 22 keep 0x70.
    EXPECT_EQ(attribute_at(screen, 15, 67), 0x70);
    for (int row = 16; row <= 21; ++row)
        EXPECT_EQ(attribute_at(screen, row, 67), 0x08) << row;
    EXPECT_EQ(attribute_at(screen, 22, 12), 0x70);
    for (int column = 13; column <= 67; ++column)
        EXPECT_EQ(attribute_at(screen, 22, column), 0x08) << column;
    EXPECT_EQ(attribute_at(screen, 22, 68), 0x70);
    EXPECT_EQ(screen.cursor_row, 21);
    EXPECT_EQ(screen.cursor_column, 1);
    EXPECT_EQ(console.foreground, 15);
    EXPECT_EQ(console.background, 1);
    EXPECT_TRUE(console.speaker.tones_played.empty());
}

TEST_F(WorkBox, ShadowKeepsTheCharactersUnderIt)
{
    // Neither 'P' nor 0x74 occurs in the background, so the test shows that the shadow replaces
    // the attribute but not the character.
    put_cell(screen, 22, 30, 'P', 0x74);
    draw_work_box(console, BoxColours::blue);
    EXPECT_EQ(character_at(screen, 22, 30), 'P');
    EXPECT_EQ(attribute_at(screen, 22, 30), 0x08);
}

TEST_F(WorkBox, RedBoxOverTheBlueTurnsYellowOnRedAndKeepsTheShadow)
{
    draw_work_box(console, BoxColours::blue);
    draw_work_box(console, BoxColours::red);
    for (int row = 14; row <= 21; ++row)
        for (int column = 11; column <= 66; ++column)
            ASSERT_EQ(attribute_at(screen, row, column), 0x4E);
    for (int row = 16; row <= 21; ++row)
        EXPECT_EQ(attribute_at(screen, row, 67), 0x08);
    EXPECT_EQ(attribute_at(screen, 22, 40), 0x08);
    EXPECT_EQ(console.foreground, 14);
    EXPECT_EQ(console.background, 4);
}

TEST_F(WorkBox, RedBoxSoundsTheRisingChirp)
{
    draw_work_box(console, BoxColours::red);
    const std::vector<Tone>& tones = console.speaker.tones_played;
    // Must hold before the loop, which would otherwise pass on an empty list. The 21 tones climb
    // from 1000 to 1000 + 100 * 20 = 3000.
    ASSERT_EQ(tones.size(), 21u);
    for (std::size_t i = 0; i < tones.size(); ++i)
        EXPECT_EQ(tones[i], (Tone{1000 + 100 * static_cast<int>(i), 0.1}));
}

} // namespace
