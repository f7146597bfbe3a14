#include "common/export_options.h"

#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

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
    for (KeepRule rule : {KeepRule::newest, KeepRule::largest, KeepRule::first_area}) {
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
    EXPECT_TRUE(export_arguments({{}, KeepRule::largest}).empty());
}

TEST(NamesWorkingFile, ByItsDosNameInTheWorkingDirectoryOnly)
{
    TemporaryDirectory directory;
    std::filesystem::create_directory("sub");
    EXPECT_TRUE(names_working_file("dir5", "DIR5"));
    EXPECT_TRUE(names_working_file("./Dir5", "dir5"));
    EXPECT_TRUE(names_working_file("sub/../DIR5", "dir5"));
    EXPECT_TRUE(names_working_file(directory.path() + "/dir5", "dir5"));
    EXPECT_FALSE(names_working_file("sub/dir5", "dir5"));
    EXPECT_FALSE(names_working_file("dir50", "dir5"));
}
} // namespace
