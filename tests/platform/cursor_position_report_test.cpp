#include "platform/cursor_position_report.h"

#include <gtest/gtest.h>

namespace {

TEST(CursorPositionReport, FindsTheRowOfTheFirstCompleteAnswer)
{
    struct Case {
        std::string_view received;
        std::optional<int> row;
    };
    const Case cases[] = {
        {"\x1b[7;1R", 7},           {"\x1b[40;80R", 40},
        {"ab\x1b[12;3R", 12},   // keys typed before the answer
        {"\x1b[A\x1b[9;1R", 9}, // a cursor key's sequence before it
        {"\x1b[9;1R\x1b[3;1R", 9},  {"", std::nullopt},
        {"\x1b[7;1", std::nullopt}, // the answer not complete yet
        {"\x1b[7R", std::nullopt},  {"\x1b[;1R", std::nullopt},
        {"[7;1R", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cursor_row_from_report(c.received), c.row) << testing::PrintToString(c.received);
}

} // namespace
