#include "common/pass_on_help.h"

#include <gtest/gtest.h>

namespace {
// The lines as both programs' help held them when they were written by hand.
TEST(PassOnHelp, PairscansLinesAreThoseItAlwaysShowed)
{
    EXPECT_EQ(finder_help_lines(),
              "  --csv=FILE   one row per suspect, with a header row; a text that begins with\n"
              "               =, +, -, @, a tab or CR gets a leading ', so it is no formula\n"
              "  --json=FILE  the groups, their totals and the areas\n"
              "  --text=FILE  the report's lines in UTF-8, then the totals and the areas\n"
              "  --keep=RULE  the copy of each group marked to keep: newest (the default),\n"
              "               largest or first-area\n");
}

TEST(PassOnHelp, PrunewaysLinesAreThoseItAlwaysShowed)
{
    EXPECT_EQ(batch_help_lines(),
              "  --csv=FILE, --json=FILE, --text=FILE  export the dupe groups, as pairscan does\n"
              "  --keep=newest|largest|first-area  the copy of each group to keep [newest]\n");
}
} // namespace
