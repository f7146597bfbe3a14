/*
 * Holds the help for the options that pruneway passes on to pairscan to its exact text, one test
 * for each program. Both texts come from the same option table, so a change to an entry there can
 * alter either of them. The whole text is compared as one string, which makes wording, order,
 * indents and line breaks all count.
 */
#include "common/pass_on_help.h"

#include <gtest/gtest.h>

namespace {
// The lines of both programs' help, made from the table of the pass-on options.
TEST(PassOnHelp, PairscansLinesAreThoseItAlwaysShowed)
{
    // The descriptions start at column 20, counted from zero: two spaces, the 16 characters of
    // --plan-text=FILE, the longest option here, and two more spaces. Continuation lines are
    // indented to the same column.
    EXPECT_EQ(finder_help_lines(),
              "  --csv=FILE        one row per suspect, with a header row; a text that begins\n"
              "                    with =, +, -, @, a tab or CR gets a leading ', so it is no\n"
              "                    formula\n"
              "  --json=FILE       the groups, their totals and the areas\n"
              "  --text=FILE       the report's lines in UTF-8, then the totals and the areas\n"
              "  --disk-csv=FILE   the findings of the check against the disk of --areas\n"
              "  --plan=FILE       the prune plan in JSON: per group the copy to keep, remove\n"
              "                    for each copy of its content, review for the others (needs\n"
              "                    --areas)\n"
              "  --plan-text=FILE  the prune plan as UTF-8 text, to read before saying yes\n"
              "                    (needs --areas)\n"
              "  --keep=RULE       the copy of each group marked to keep: newest (the default),\n"
              "                    largest or first-area\n"
              "  --areas=FILE      the area map: each area's directory, checked against the\n"
              "                    table\n"
              "  --protect=KEYS    the areas whose copies the prune plan never removes: their\n"
              "                    keys as the area map writes them, separated by commas (needs\n"
              "                    --areas)\n");
}

TEST(PassOnHelp, PrunewaysLinesAreThoseItAlwaysShowed)
{
    // Related options share an entry here, and their lists may run past column 20; the description
    // then follows after two spaces and only its continuation returns to the margin. The default
    // of --keep stands in brackets instead of in words.
    EXPECT_EQ(batch_help_lines(),
              "  --csv=FILE, --json=FILE, --text=FILE, --disk-csv=FILE  export the dupe groups,\n"
              "                    as pairscan does\n"
              "  --plan=FILE, --plan-text=FILE  the prune plan in JSON and as text, as pairscan\n"
              "                    writes them\n"
              "  --keep=newest|largest|first-area  the copy of each group to keep [newest]\n"
              "  --areas=FILE      the area map: its areas' listings converted, the files on\n"
              "                    disk checked\n"
              "  --protect=KEYS    the areas whose copies the prune plan never removes, as\n"
              "                    pairscan does\n");
}
} // namespace
