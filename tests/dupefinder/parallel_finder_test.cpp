// The dupe finder on every core the machine has against the same run kept to one core: the
// same index, report, exports, status texts and screen, on tables converted from the example
// listings and on a table of many records with many equal names, and the same files and
// screen when the disk is full.
#include "dupefinder/dupe_finder_driver.h"
#include "dupefinder/name_index.h"
#include "platform/files.h"
#include "platform/processor_cores.h"
#include "platform/shared_screen.h"
#include "tests/dupefinder/table_fixture.h"
#include "tests/support/one_core_only.h"
#include "tests/support/program_run.h"
#include "tests/support/small_disk.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <map>
#include <ostream>

namespace {
std::uint64_t plenty_of_space()
{
    return std::uint64_t{1} << 40;
}

const ExportOptions all_three_exports{{{ExportFormat::csv, "dupes.csv"},
                                       {ExportFormat::json, "dupes.json"},
                                       {ExportFormat::text, "dupes.txt"}}};

// Everything a run leaves behind: its exit code, its status texts as lines of text and as
// the cells of its screen, and the files it made.
struct FinderRun {
    int exit_code = -1;
    std::string status_lines;
    std::array<std::uint8_t, screen_bytes> cells{};
    std::map<std::string, std::string> files; // the table's and the status lines' aside
};

constexpr const char* status_file_name = "status";

std::map<std::string, std::string> files_of_the_run()
{
    std::map<std::string, std::string> files;
    for (const auto& file : std::filesystem::directory_iterator(".")) {
        std::string name = file.path().filename().string();
        if (name != "BBS_DIRS.DBF" && name != status_file_name)
            files[name] = read_file(name);
    }
    return files;
}

// A run of the whole dupe finder with its three exports, in a child whose files may grow to
// the limit; the child's screen comes back through a shared one.
FinderRun run_finder(const std::string& command_tail, rlim_t file_size_limit_bytes,
                     const ExportOptions& exports)
{
    static TextScreen* const returned_screen = create_shared_screen();
    int status_file = open(status_file_name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    FinderRun run;
    run.exit_code = exit_code_on_a_small_disk(file_size_limit_bytes, [&] {
        report_oversized_writes_as_errors();
        StatusDisplay display = status_in_text_lines(status_file);
        int exit_code = run_dupe_finder(command_tail, display,
                                        {{2005, 3, 7}, plenty_of_space, exports, status_file});
        returned_screen->cells = display.own_screen.cells;
        return exit_code;
    });
    close(status_file);
    run.status_lines = read_file(status_file_name);
    run.cells = returned_screen->cells;
    run.files = files_of_the_run();
    return run;
}

// The order of the index as the run builds it.
std::vector<std::uint32_t> index_order()
{
    BoundTable table;
    EXPECT_EQ(load_table(table_dos_name, table), FatalError::none);
    std::vector<std::uint32_t> order;
    for (const IndexEntry& entry : build_name_index(table).entries)
        order.push_back(entry.record_number);
    return order;
}

void expect_the_same_runs(const FinderRun& on_all_cores, const FinderRun& on_one_core)
{
    EXPECT_EQ(on_all_cores.exit_code, on_one_core.exit_code);
    EXPECT_EQ(on_all_cores.status_lines, on_one_core.status_lines);
    EXPECT_EQ(on_all_cores.cells, on_one_core.cells);
    std::vector<std::string> names_on_all, names_on_one;
    for (const auto& [name, bytes] : on_all_cores.files)
        names_on_all.push_back(name);
    for (const auto& [name, bytes] : on_one_core.files)
        names_on_one.push_back(name);
    ASSERT_EQ(names_on_all, names_on_one);
    for (const auto& [name, bytes] : on_all_cores.files)
        EXPECT_TRUE(bytes == on_one_core.files.at(name)) << name << " differs";
}

// The run of the tail on all cores, checked against the same run on one core.
FinderRun run_on_all_cores_as_on_one(const char* command_tail, rlim_t file_size_limit_bytes,
                                     const ExportOptions& exports = all_three_exports)
{
    SCOPED_TRACE(testing::Message() << command_tail << ", files up to " << file_size_limit_bytes);
    FinderRun on_all_cores = run_finder(command_tail, file_size_limit_bytes, exports);
    OneCoreOnly one_core;
    EXPECT_EQ(usable_processor_cores(), 1);
    expect_the_same_runs(on_all_cores, run_finder(command_tail, file_size_limit_bytes, exports));
    return on_all_cores;
}

// The index, and the runs of both match modes with each printer code set, on all cores and
// on one.
void expect_the_same_on_one_core_as_on_all()
{
    std::vector<std::uint32_t> order_on_all_cores = index_order();
    ASSERT_FALSE(order_on_all_cores.empty()) << "no records to compare";
    {
        OneCoreOnly one_core;
        EXPECT_EQ(index_order(), order_on_all_cores);
    }
    // The printer codes leave the exports alone: they are made once in each mode.
    for (const char* command_tail : {"PW7", "PW7s"})
        EXPECT_EQ(run_on_all_cores_as_on_one(command_tail, RLIM_INFINITY).exit_code, 0);
    for (const char* command_tail : {"PW7e", "PW7l", "PW7se", "PW7sl"})
        EXPECT_EQ(run_on_all_cores_as_on_one(command_tail, RLIM_INFINITY, {}).exit_code, 0);
}

// The report of a run with the tail on a disk with room for it.
std::string whole_report(const char* command_tail)
{
    run_finder(command_tail, RLIM_INFINITY, {});
    return read_file("BBS_DIRS.DUP");
}

struct ExampleSet {
    const char* folder;
    std::vector<std::string> answers; // the options of pruneway --batch that convert the set
};

void PrintTo(const ExampleSet& set, std::ostream* out)
{
    *out << set.folder;
}

// Converts the listings into BBS_DIRS.DBF with the front end, run as a scheduled job without
// the dupe finder; a listing that fails ends where it failed, and the conversion goes on with
// the next.
void convert_listings(const ExampleSet& set)
{
    std::vector<std::string> arguments = {"--batch", "--no-finder"};
    arguments.insert(arguments.end(), set.answers.begin(), set.answers.end());
    run_program(PRUNEWAY_PROGRAM, arguments,
                {.own_session = true, .input = StandardInput::null_device});
}

void copy_example_set(const char* folder)
{
    namespace fs = std::filesystem;
    for (const fs::directory_entry& file :
         fs::directory_iterator(fs::path(EXAMPLES_DIRECTORY) / folder))
        fs::copy_file(file.path(), file.path().filename());
}

class ParallelFinderOnExamples : public testing::TestWithParam<ExampleSet> {};

INSTANTIATE_TEST_SUITE_P(
    ExampleSets, ParallelFinderOnExamples,
    testing::Values(ExampleSet{"dirs", {"--end=13"}},
                    ExampleSet{"wolkin", {"--end=4", "--header=w"}},
                    ExampleSet{"names", {"--naming=names"}},
                    ExampleSet{"one-file", {"--naming=one-file", "--listing=pcbfiles.lst"}}),
    [](const testing::TestParamInfo<ExampleSet>& set) {
        std::string name = set.param.folder;
        std::erase(name, '-');
        return name;
    });

TEST_P(ParallelFinderOnExamples, GivesTheSameReportExportsAndScreenAsOnOneCore)
{
    TemporaryDirectory directory;
    copy_example_set(GetParam().folder);
    convert_listings(GetParam());
    expect_the_same_on_one_core_as_on_all();
}

TEST(ParallelFinder, ManyRecordsWithManyEqualNamesGiveTheSameReportExportsAndScreenAsOnOneCore)
{
    TemporaryDirectory directory;
    write_table(crowded_records(100000));
    expect_the_same_on_one_core_as_on_all();
}

// The disk is full while the index is written; early in the report; inside the group of a
// quarter of the records, which many stretches share; and at the report's last byte.
TEST(ParallelFinder, ManyRecordsOnAFullDiskLeaveTheSameFilesAndScreenAsOnOneCore)
{
    TemporaryDirectory directory;
    write_table(crowded_records(100000));
    const std::string index_failed = "pairscan: Error 7 - iname.fdx cannot be written - quitting.\n"
                                     "pairscan: iname.fdx: File too large\n";
    const std::string report_failed =
        "pairscan: Error 8 - BBS_DIRS.DUP cannot be written - quitting.\n"
        "pairscan: BBS_DIRS.DUP: File too large\n";
    for (const char* command_tail : {"PW7", "PW7sl"}) {
        std::string report = whole_report(command_tail);
        rlim_t group_start = report.find("\r\nSAMENAME");
        rlim_t group_end = report.rfind("\r\nSAMENAME");
        ASSERT_LT(group_start + 1000000, group_end) << "a large group";
        EXPECT_TRUE(run_on_all_cores_as_on_one(command_tail, 64 * 1024)
                        .status_lines.ends_with(index_failed));
        for (rlim_t limit : {report.size() / 10, (group_start + group_end) / 2, report.size() - 1})
            EXPECT_TRUE(run_on_all_cores_as_on_one(command_tail, limit)
                            .status_lines.ends_with(report_failed));
    }
}
} // namespace
