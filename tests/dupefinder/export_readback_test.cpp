// The CSV and JSON exports read back by Python's csv and json modules.
#include "dupefinder/csv_export.h"
#include "dupefinder/json_export.h"
#include "tests/dupefinder/dupe_groups_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {
using Lines = std::vector<std::string>;

// Two groups in which each rule keeps another member: its EXT names the rule that keeps it
// (N newest, L largest, F first area). The texts hold commas, quotes and PC characters.
std::vector<TestRecord> groups_that_tell_the_rules_apart()
{
    return {
        {"ALPHA", "L", "  2", "GAMES, ETC", "   90000", "19930101", "Largest, \"biggest\""},
        {"ALPHA", "N", "  3", "UTILS", "     500", "19940601", "Newest caf\x82"},
        {"ALPHA", "F", "  1", "UPLOADS", "     100", "19920101", "First \xc9\xcd\xbb"},
        {"BETA", "F", "  1", "UPLOADS", "     N/A", "19940231", "a\rb\nc\td"},
        {"BETA", "N", "  7", "TEXTS", "     200", "19950101", "Back\\slash"},
        {"BETA", "L", "  9", "\"Q\"", "     900", "19940101", ""},
    };
}

// An export written to a file in blocks, as the program writes one.
template <typename WriteExport> void write_export_file(const char* name, WriteExport write_export)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(name, "wb"), std::fclose);
    ASSERT_TRUE(file);
    ExportSink sink{[&](std::string_view block) {
        return std::fwrite(block.data(), 1, block.size(), file.get()) == block.size();
    }};
    write_export(sink);
    EXPECT_TRUE(finish_sink(sink));
}

// What the reader prints, or its complaint.
Lines read_back_with_python()
{
    return command_output_lines(std::string(EXPORT_READER_PYTHON) + " " + EXPORT_READER_SCRIPT +
                                " groups.csv groups.json 2>&1");
}

TEST(ExportReadback, PythonReadsTheSameMembersOneKeptPerGroupAndTheTotalsOfTheRows)
{
    TemporaryDirectory directory;
    BoundTable table = bound_table_of(groups_that_tell_the_rules_apart());
    DupeGroups groups = groups_of({{0, 1, 2}, {3, 4, 5}});
    struct Case {
        KeepRule rule;
        std::string kept_ext;
    };
    const Case cases[] = {
        {KeepRule::newest, "N"}, {KeepRule::largest, "L"}, {KeepRule::first_area, "F"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept_ext);
        write_export_file("groups.csv", [&](ExportSink& sink) {
            write_csv_export(sink, {table, groups, c.rule});
        });
        write_export_file("groups.json", [&](ExportSink& sink) {
            write_json_export(sink, {table, groups, c.rule}, MatchMode::short_name);
        });
        auto keep = [&](const char* ext) { return std::string(ext) == c.kept_ext ? "1" : "0"; };
        Lines expected = {
            "records 6 match short",
            std::string("1\tALPHA\tL\t2\tGAMES, ETC\t90000\t1993-01-01\tLargest, \"biggest\"\t") +
                keep("L"),
            std::string("1\tALPHA\tN\t3\tUTILS\t500\t1994-06-01\tNewest caf\u00e9\t") + keep("N"),
            std::string("1\tALPHA\tF\t1\tUPLOADS\t100\t1992-01-01\tFirst \u2554\u2550\u2557\t") +
                keep("F"),
            std::string("2\tBETA\tF\t1\tUPLOADS\t\t\ta\u266ab\u25d9c\u25cbd\t") + keep("F"),
            std::string("2\tBETA\tN\t7\tTEXTS\t200\t1995-01-01\tBack\\slash\t") + keep("N"),
            std::string("2\tBETA\tL\t9\t\"Q\"\t900\t1994-01-01\t\t") + keep("L"),
        };
        EXPECT_EQ(read_back_with_python(), expected);
    }
}
} // namespace
