/*
 * Checks that options turned into arguments by export_arguments come back unchanged through
 * take_export_argument, with the files in the same order and the same keep rule.
 */
#include "common/export_options.h"

#include <gtest/gtest.h>

namespace {
// The exports that the arguments ask for, read back as pairscan reads them.
ExportOptions read_back(const std::vector<std::string>& arguments)
{
    ExportOptions exports;
    for (const std::string& argument : arguments) {
        std::string problem;
        EXPECT_TRUE(take_export_argument(argument, exports, problem)) << argument;
        EXPECT_EQ(problem, "") << argument;
    }
    return exports;
}

TEST(ExportArguments, ReadBackTheyAskForTheSameFilesAndRule)
{
    // At most one of the three rules can be the default, so a rule lost on the way would show in
    // at least two rounds.
    for (KeepRule rule : {KeepRule::newest, KeepRule::largest, KeepRule::first_area}) {
        // The space, the equals sign and the slashes check that a path comes back whole.
        ExportOptions exports{{{ExportFormat::text, "out/dupes file.txt"},
                               {ExportFormat::csv, "a=b.csv"},
                               {ExportFormat::json, "/srv/dupes.json"}},
                              rule};
        ExportOptions again = read_back(export_arguments(exports));
        ASSERT_EQ(again.files.size(), 3u);
        for (std::size_t index = 0; index < 3; ++index) {
            EXPECT_EQ(again.files[index].format, exports.files[index].format);
            EXPECT_EQ(again.files[index].path, exports.files[index].path);
        }
        EXPECT_EQ(again.keep_rule, rule);
    }
}

TEST(ExportArguments, NoExportAsksForNothing)
{
    // A keep rule without files yields no argument of its own.
    EXPECT_TRUE(export_arguments({{}, KeepRule::largest}).empty());
}

} // namespace
