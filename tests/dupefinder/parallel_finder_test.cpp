// The dupe finder on every core the machine has against the same run kept to one core: the
// same index, report and screen, on tables converted from the example listings and on a
// table of many records with many equal names.
#include "dupefinder/dupe_finder_driver.h"
#include "dupefinder/name_index.h"
#include "frontend/listings/listing_conversion.h"
#include "frontend/listings/listing_reader.h"
#include "frontend/listings/table_writer.h"
#include "platform/processor_cores.h"
#include "tests/dupefinder/table_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <filesystem>
#include <ostream>

namespace {
// Keeps the calling thread, and the threads it starts, to its first allowed core.
class OneCoreOnly {
  public:
    OneCoreOnly()
    {
        CPU_ZERO(&allowed_);
        sched_getaffinity(0, sizeof allowed_, &allowed_);
        int core = 0;
        while (!CPU_ISSET(core, &allowed_))
            ++core;
        cpu_set_t one_core;
        CPU_ZERO(&one_core);
        CPU_SET(core, &one_core);
        sched_setaffinity(0, sizeof one_core, &one_core);
    }
    ~OneCoreOnly()
    {
        sched_setaffinity(0, sizeof allowed_, &allowed_);
    }
    OneCoreOnly(const OneCoreOnly&) = delete;
    OneCoreOnly& operator=(const OneCoreOnly&) = delete;

  private:
    cpu_set_t allowed_;
};

std::uint64_t plenty_of_space()
{
    return std::uint64_t{1} << 40;
}

struct FinderResult {
    std::vector<std::uint32_t> index_order;
    std::string report;
    TextScreen screen;
};

// The index that the run builds, then the run itself on a screen like the front end's box.
FinderResult run_finder(const std::string& command_tail)
{
    FinderResult result;
    BoundTable table;
    EXPECT_EQ(load_table(table_dos_name, table), FatalError::none);
    for (const IndexEntry& entry : build_name_index(table).entries)
        result.index_order.push_back(entry.record_number);
    fill_with_blanks(result.screen, 0x1F);
    StatusDisplay display = status_on_shared_screen(result.screen);
    EXPECT_EQ(run_dupe_finder(command_tail, display, {{2005, 3, 7}, plenty_of_space}), 0);
    result.report = read_file("BBS_DIRS.DUP");
    return result;
}

// Full names and short names, each on all cores and then on one.
void expect_the_same_on_one_core_as_on_all()
{
    for (std::string command_tail : {"PW7", "PW7s"}) {
        SCOPED_TRACE(command_tail);
        FinderResult on_all_cores = run_finder(command_tail);
        OneCoreOnly one_core;
        ASSERT_EQ(usable_processor_cores(), 1);
        FinderResult on_one_core = run_finder(command_tail);
        ASSERT_FALSE(on_one_core.index_order.empty()) << "no records to compare";
        EXPECT_EQ(on_all_cores.index_order, on_one_core.index_order);
        EXPECT_EQ(on_all_cores.report, on_one_core.report);
        EXPECT_EQ(on_all_cores.screen.cells, on_one_core.screen.cells);
    }
}

struct ExampleSet {
    const char* folder;
    NamingMode naming_mode;
    HeaderLayout layout;
    std::vector<std::string> listings; // none: the names mode finds them
};

void PrintTo(const ExampleSet& set, std::ostream* out)
{
    *out << set.folder;
}

// Converts the listings into BBS_DIRS.DBF as the front end does; a listing that fails ends
// where it failed, and the conversion goes on with the next.
void convert_listings(const ExampleSet& set)
{
    std::vector<std::string> listings =
        set.listings.empty() ? scan_names_mode_listings() : set.listings;
    TableWriter writer = create_table();
    RecordSink append = [&writer](const DirectoryRecord& record) { append_record(writer, record); };
    for (std::size_t k = 1; k <= listings.size(); ++k) {
        convert_listing({listings[k - 1], static_cast<int>(k)}, set.naming_mode, set.layout, append,
                        {});
        write_out_table(writer);
    }
    finish_table(writer);
}

void copy_example_set(const char* folder)
{
    namespace fs = std::filesystem;
    for (const fs::directory_entry& file :
         fs::directory_iterator(fs::path(EXAMPLES_DIRECTORY) / folder))
        fs::copy_file(file.path(), file.path().filename());
}

std::vector<std::string> dir_listings(int last)
{
    std::vector<std::string> names;
    for (int number = 1; number <= last; ++number)
        names.push_back("DIR" + std::to_string(number));
    return names;
}

class ParallelFinderOnExamples : public testing::TestWithParam<ExampleSet> {};

INSTANTIATE_TEST_SUITE_P(
    ExampleSets, ParallelFinderOnExamples,
    testing::Values(ExampleSet{"dirs", NamingMode::dir_numbers, channel1_layout, dir_listings(13)},
                    ExampleSet{"wolkin", NamingMode::dir_numbers, wolkin_layout, dir_listings(4)},
                    ExampleSet{"names", NamingMode::names, channel1_layout, {}},
                    ExampleSet{
                        "one-file", NamingMode::one_file, channel1_layout, {"pcbfiles.lst"}}),
    [](const testing::TestParamInfo<ExampleSet>& set) {
        std::string name = set.param.folder;
        std::erase(name, '-');
        return name;
    });

TEST_P(ParallelFinderOnExamples, GivesTheSameReportAsOnOneCore)
{
    TemporaryDirectory directory;
    copy_example_set(GetParam().folder);
    convert_listings(GetParam());
    expect_the_same_on_one_core_as_on_all();
}

TEST(ParallelFinder, ManyRecordsWithManyEqualNamesGiveTheSameReportAsOnOneCore)
{
    TemporaryDirectory directory;
    write_table(crowded_records(100000));
    expect_the_same_on_one_core_as_on_all();
}
} // namespace
