/*
 * Checks the text form of dates at both ends of the range, where year 1 must still take four
 * digits.
 */
#include "dupefinder/export_values.h"

#include <gtest/gtest.h>

namespace {
TEST(ExportValues, DatesAreWrittenYearMonthDayWithLeadingZeros)
{
    const std::pair<CalendarDate, std::string> cases[] = {
        {{1994, 3, 7}, "1994-03-07"},
        {{1, 1, 1}, "0001-01-01"},
        {{9999, 12, 31}, "9999-12-31"},
        {{2005, 6, 15}, "2005-06-15"},
    };
    for (const auto& [date, text] : cases)
        EXPECT_EQ(iso_date_of(date).text(), text);
}
} // namespace
