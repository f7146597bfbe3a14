#include "platform/screen_printing.h"

#include "tests/support/screen_text.h"

#include <gtest/gtest.h>

namespace {

// The front end scrolls in its text colours; pairscan prints in the status colours but scrolls
// in a plain row.
TEST(ScreenPrinting, AScrollBringsInABlankRowInTheScrollAttribute)
{
    TextScreen screen;
    fill_with_blanks(screen);
    const PrintArea area{{1, 21, 40, 25}, 0x1F, 0x07};
    screen.cursor_row = 25;
    screen.cursor_column = 39;
    print_in_window(screen, area, "abc");
    EXPECT_EQ(screen_text(screen, 24, 39, 2), "ab");
    EXPECT_EQ(attribute_at(screen, 24, 39), 0x1F);
    EXPECT_EQ(screen_text(screen, 25, 1, 2), "c ");
    EXPECT_EQ(attribute_at(screen, 25, 1), 0x1F);
    EXPECT_EQ(attribute_at(screen, 25, 2), 0x07);
    EXPECT_EQ(attribute_at(screen, 25, 41), 0x07);
    EXPECT_EQ(screen.cursor_row, 25);
    EXPECT_EQ(screen.cursor_column, 2);
}

} // namespace
