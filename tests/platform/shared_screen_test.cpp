#include "platform/shared_screen.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A child that cut the shared screen short would end the front end by SIGBUS.
TEST(SharedScreen, ItsSizeIsFixedForGood)
{
    TextScreen* screen = create_shared_screen();
    ASSERT_NE(screen, nullptr);
    int descriptor = *shared_screen_descriptor(*screen);
    EXPECT_NE(ftruncate(descriptor, 0), 0);
    EXPECT_NE(ftruncate(descriptor, 2 * sizeof(TextScreen)), 0);
    screen->cells.back() = 0x1F;
    EXPECT_EQ(screen->cells.back(), 0x1F);
}

} // namespace
