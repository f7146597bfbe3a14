// The program pruneway run with --batch as a scheduled job starts it: in a session of its own,
// with no controlling terminal, and standard input from /dev/null or closed.
#include "common/table_layout.h"
#include "platform/directory_lock.h"
#include "tests/driver/stand_in.h"
#include "tests/support/command_output.h"
#include "tests/support/program_run.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/thread_room.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

namespace {
namespace fs = std::filesystem;

constexpr StartSetting as_a_scheduled_job{.own_session = true, .input = StandardInput::null_device};

ProgramRun run_batch(std::vector<std::string> arguments,
                     const StartSetting& setting = as_a_scheduled_job)
{
    arguments.insert(arguments.begin(), "--batch");
    return run_program(PRUNEWAY_PROGRAM, std::move(arguments), setting);
}

void lay_out_examples(const char* set)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(EXAMPLES) / set))
        fs::copy_file(entry.path(), entry.path().filename());
}

void store_the_dupe_finder()
{
    fs::copy_file(PAIRSCAN_PROGRAM, "pairscan.ovl");
}

// A listing in the H layout whose entries are named after its number, so that the table tells
// which listing each record came from.
std::string listing(int number, int entries)
{
    std::string text;
    for (int line = 1; line <= 11; ++line)
        text += (line == 3 ? std::string(19, ' ') + "Area " + std::to_string(number) : "header") +
                "\r\n";
    for (int entry = 0; entry < entries; ++entry) {
        char line[80];
        std::snprintf(line, sizeof line, "L%03dE%03d.ZIP %8d  02-01-93  entry %d\r\n", number,
                      entry, 1000 + entry, entry);
        text += line;
    }
    return text;
}

std::uint32_t header_count(const std::string& table)
{
    std::uint32_t count = 0;
    for (int byte = 3; byte >= 0; --byte)
        count = count << 8 | static_cast<std::uint8_t>(table[record_count_offset + byte]);
    return count;
}

// The file names of the records that the header counts.
std::multiset<std::string> counted_names(const std::string& table)
{
    std::multiset<std::string> names;
    for (std::uint32_t record = 0; record < header_count(table); ++record)
        names.insert(table.substr(record_offset(record) + 1, 8));
    return names;
}

// Every file of the working directory with its bytes; a directory as "a directory".
std::map<std::string, std::string> directory_files()
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator("."))
        files[entry.path().filename()] =
            entry.is_directory() ? "a directory" : read_file(entry.path().filename().string());
    return files;
}

std::string first_line(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// A listing directory laid out from the example set dirs, with the dupe finder stored there.
class BatchRunOnExamples : public ::testing::Test {
  protected:
    BatchRunOnExamples()
    {
        lay_out_examples("dirs");
        store_the_dupe_finder();
    }

    TemporaryDirectory directory;
};

const char* const example_lines = "dir1           1 Archivers and Packers          1 k converted\n"
                                  "dir2           2 Communications                 0 k converted\n"
                                  "dir3           3 Utilities and Tools            1 k converted\n"
                                  "dir4           4 Games - Arcade                 0 k converted\n"
                                  "dir5           5 Games - Adventure              0 k converted\n"
                                  "dir6           6 Programming                    0 k converted\n"
                                  "dir7           7                                    not found\n"
                                  "dir8           8 BBS Software                   0 k converted\n"
                                  "dir9           9 Graphics                       0 k converted\n"
                                  "dir10         10 Music and Sound                0 k converted\n"
                                  "dir11         11 Virus Scanners                 0 k converted\n"
                                  "dir12         12 Text and Docs                  0 k converted\n"
                                  "dir13         13 New Uploads                    1 k converted\n";

TEST_F(BatchRunOnExamples, OverTheExampleListingsItWritesALineForEachListingAndTheSummary)
{
    ProgramRun run = run_batch({"--match=short"});
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, std::string(example_lines) +
                              "8 Suspects to BBS_DIRS.DUP\n"
                              " 66 file descriptions processed to BBS_dirs.dbf.\n"
                              " 8 dupe groups noted.\n");
    EXPECT_EQ(read_file("BBS_DIRS.DBF").size(), 258u + 81 * 66);
    EXPECT_TRUE(file_exists("BBS_DIRS.DUP"));
    EXPECT_TRUE(file_exists("pairscan.ovl"));
    EXPECT_FALSE(file_exists("pairscan.exe"));
    EXPECT_FALSE(file_exists("iname.fdx"));
}

TEST_F(BatchRunOnExamples, WithStandardInputClosedItWritesTheSameFiles)
{
    ASSERT_EQ(run_batch({"--codes=epson"}).exit_code, 0);
    std::string table = read_file("BBS_DIRS.DBF");
    std::string report = read_file("BBS_DIRS.DUP");
    ProgramRun closed =
        run_batch({"--codes=epson"}, {.own_session = true, .input = StandardInput::closed});
    EXPECT_EQ(closed.exit_code, 0) << closed.errors;
    EXPECT_EQ(read_file("BBS_DIRS.DBF"), table);
    EXPECT_EQ(read_file("BBS_DIRS.DUP"), report);
    // The table it replaced, which held records, is kept.
    EXPECT_EQ(read_file("BBS_DIRS.BAK"), table);
}

// Where no thread's stack fits under the address-space limit, or only a few do, both programs
// go on with the threads that they have room for and write the same files as with room for all.
TEST_F(BatchRunOnExamples, WithRoomForFewThreadsOrNoneItWritesTheSameFiles)
{
    if (runs_under_a_sanitizer())
        GTEST_SKIP() << "the sanitizer's mappings outgrow the limit";
    ProgramRun roomy = run_batch({"--match=short"});
    ASSERT_EQ(roomy.exit_code, 0) << roomy.errors;
    std::string table = read_file("BBS_DIRS.DBF");
    std::string report = read_file("BBS_DIRS.DUP");
    constexpr rlim_t mebibyte = 1 << 20;
    for (rlim_t stack_bytes : {2048 * mebibyte, 128 * mebibyte}) {
        SCOPED_TRACE(stack_bytes / mebibyte);
        StartSetting narrow = as_a_scheduled_job;
        narrow.address_space_limit_bytes = 1024 * mebibyte;
        narrow.stack_limit_bytes = stack_bytes;
        ProgramRun run = run_batch({"--match=short"}, narrow);
        EXPECT_EQ(run.exit_code, 0) << run.errors;
        EXPECT_EQ(run.output, roomy.output);
        EXPECT_EQ(read_file("BBS_DIRS.DBF"), table);
        EXPECT_EQ(read_file("BBS_DIRS.DUP"), report);
    }
}

// The exports are passed through to the dupe finder, which writes them as it does alone: the
// CSV and JSON, read by Python's csv and json modules, agree with the report member for member.
// A line on standard error names each as soon as it is in place.
TEST_F(BatchRunOnExamples, TheExportOptionsReachTheDupeFinder)
{
    fs::create_directory("out");
    ProgramRun run = run_batch({"--csv=out/dupes.csv", "--json", "out/dupes.json",
                                "--text=out/dupes.txt", "--keep=largest"});
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(run.errors, "pairscan: wrote the CSV export out/dupes.csv\n"
                          "pairscan: wrote the JSON export out/dupes.json\n"
                          "pairscan: wrote the text export out/dupes.txt\n");
    std::vector<std::string> rows =
        command_output_lines(std::string(EXPORT_READER_PYTHON) + " " + EXPORT_READER_SCRIPT +
                             " out/dupes.csv out/dupes.json BBS_DIRS.DUP out/dupes.txt");
    ASSERT_GT(rows.size(), 1u);
    EXPECT_EQ(rows.front(), "records 66 match full");
    for (const std::string& row : rows)
        EXPECT_EQ(row.find("mismatch"), std::string::npos) << row;
}

// An entry line of a listing at its columns, ended as DOS ends it.
std::string entry_line(const char* name, int size, const char* date, const char* description)
{
    char line[80];
    std::snprintf(line, sizeof line, "%-12s %8d  %s  %s\r\n", name, size, date, description);
    return line;
}

// The stored FILEDATE of every record of that name, in table order.
std::vector<std::string> file_dates_of(const std::string& table, const std::string& name)
{
    std::vector<std::string> dates;
    for (std::uint32_t record = 0; record < header_count(table); ++record)
        if (table.substr(record_offset(record) + 1, 8) == name)
            dates.push_back(table.substr(record_offset(record) + 33, 8));
    return dates;
}

// Three areas received the same file in 1999, 2000 and 2005: the table stores each date in its
// century, so the report and the exports date them so and the newest rule keeps the 2005 copy.
TEST(BatchRun, YearsBelowEightyAreAfter1999InTheTableTheReportAndTheExports)
{
    TemporaryDirectory directory;
    const char* const dates[] = {"12-31-99", "01-01-00", "06-15-05"};
    for (int number = 1; number <= 3; ++number)
        write_file("DIR" + std::to_string(number),
                   listing(number, 4) +
                       entry_line("Y2K.ZIP", 1000 + number, dates[number - 1], "Year 2000 fix"));
    store_the_dupe_finder();
    ProgramRun run = run_batch({"--csv=BBS_DUPES.CSV"});
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(file_dates_of(read_file("BBS_DIRS.DBF"), "Y2K     "),
              (std::vector<std::string>{"19991231", "20000101", "20050615"}));
    std::string report = read_file("BBS_DIRS.DUP");
    for (const char* shown : {"  12/31/99  ", "  01/01/00  ", "  06/15/05  "})
        EXPECT_NE(report.find(shown), std::string::npos) << shown;
    EXPECT_EQ(read_file("BBS_DUPES.CSV"),
              "group,name,ext,area_number,area_name,size,date,description,keep\r\n"
              "1,Y2K,ZIP,1,Area 1,1001,1999-12-31,Year 2000 fix,0\r\n"
              "1,Y2K,ZIP,2,Area 2,1002,2000-01-01,Year 2000 fix,0\r\n"
              "1,Y2K,ZIP,3,Area 3,1003,2005-06-15,Year 2000 fix,1\r\n");
}

// The prune plan's options go on to the dupe finder: of three copies of one content the newest
// is kept, the copy of the protected area 1 is left for review and the one of area 2 is removed
// with its entry line, the fifth of its DIRxx listing after the header, the listing that the
// map names.
TEST(BatchRun, ThePlanAndTheProtectedAreasArePassedOnToTheDupeFinder)
{
    TemporaryDirectory directory;
    const char* const dates[] = {"12-31-99", "01-01-00", "06-15-05"};
    std::string map;
    for (int number = 1; number <= 3; ++number) {
        std::string area = "area" + std::to_string(number);
        write_file("DIR" + std::to_string(number),
                   listing(number, 4) +
                       entry_line("Y2K.ZIP", 1000 + number, dates[number - 1], "Year 2000 fix"));
        fs::create_directory(area);
        write_file(area + "/Y2K.ZIP", "the fix");
        map += std::to_string(number) + "\t" + area + "\tDIR" + std::to_string(number) + "\n";
    }
    write_file("BBS_AREAS.MAP", map);
    store_the_dupe_finder();
    ProgramRun run = run_batch({"--areas=BBS_AREAS.MAP", "--plan=BBS_PLAN.JSON", "--protect=1"});
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(command_output_lines(
                  std::string(EXPORT_READER_PYTHON) +
                  " -c 'import json; plan = json.load(open(\"BBS_PLAN.JSON\"));"
                  " print(plan[\"command_line\"][1:]); group = plan[\"groups\"][0];"
                  " print(group[\"name\"], group[\"keep\"][\"area_key\"]);"
                  " [print(action[\"area_key\"], action[\"action\"], action.get(\"reason\"),"
                  " action[\"listing\"][\"line\"]) for action in group[\"actions\"]]'"),
              (std::vector<std::string>{
                  "['PW7', '--areas=BBS_AREAS.MAP', '--plan=BBS_PLAN.JSON', '--protect=1', "
                  "'--keep=newest']",
                  "Y2K.ZIP 3", "1 review protected area 16", "2 remove None 16"}));
}

// The sections of the one file share the number 1: each of them, a number and a name, is an
// area of its own in the exports.
TEST(BatchRun, TheSectionsOfOneFileAreAreasOfTheirOwnInTheExports)
{
    TemporaryDirectory directory;
    lay_out_examples("one-file");
    store_the_dupe_finder();
    ProgramRun run =
        run_batch({"--naming=one-file", "--json=BBS_DUPES.JSON", "--text=BBS_DUPES.TXT"});
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(
        command_output_lines(std::string(EXPORT_READER_PYTHON) +
                             " -c 'import json; [print(area[\"area_number\"], area[\"area_name\"])"
                             " for area in json.load(open(\"BBS_DUPES.JSON\"))[\"areas\"]]'"),
        (std::vector<std::string>{"1 Archivers", "1 Games - Ad", "1 Games - Ar", "1 Utilities"}));
    std::string text = read_file("BBS_DUPES.TXT");
    EXPECT_TRUE(text.ends_with("     1  Archivers          1                  0\n"
                               "     1  Games - Ad         1                  0\n"
                               "     1  Games - Ar         1             367002\n"
                               "     1  Utilities          1             760765\n"))
        << text;
}

TEST(BatchRun, ItRunsThePairscanInstalledBesideItWhenTheDirectoryHoldsNoCopy)
{
    TemporaryDirectory directory;
    fs::create_directory("bin");
    fs::copy_file(PRUNEWAY_PROGRAM, "bin/pruneway");
    fs::create_directory("listings");
    fs::current_path("listings");
    lay_out_examples("dirs");
    ProgramRun alone = run_program("../bin/pruneway", {"--batch"}, as_a_scheduled_job);
    EXPECT_EQ(alone.exit_code, 1);
    EXPECT_EQ(alone.errors, "pruneway: PAIRSCAN.OVL not found. " +
                                fs::canonical(directory.path()).string() +
                                "/bin/pairscan not found.\n"
                                "pruneway: The suspicious file list cannot be prepared.\n");
    EXPECT_TRUE(alone.output.ends_with(" 66 file descriptions processed to BBS_dirs.dbf.\n"
                                       "Dupe finder failed - BBS_DIRS.DUP not written.\n"));
    fs::copy_file(PAIRSCAN_PROGRAM, "../bin/pairscan");
    ProgramRun beside = run_program("../bin/pruneway", {"--batch"}, as_a_scheduled_job);
    EXPECT_EQ(beside.exit_code, 0) << beside.errors;
    EXPECT_TRUE(beside.output.ends_with("5 Suspects to BBS_DIRS.DUP\n"
                                        " 66 file descriptions processed to BBS_dirs.dbf.\n"
                                        " 5 dupe groups noted.\n"))
        << beside.output;
    EXPECT_FALSE(file_exists("pairscan.ovl"));
    EXPECT_FALSE(file_exists("iname.fdx"));
    fs::current_path("..");
}

struct FinderEndCase {
    const char* finder_status;
    int exit_code;
    const char* group_line;
    const char* last_message;
};

// The stand-in finder writes a count of 12 and ends with the status given. Its status 3 (the
// report written, an export not) is no failed finder, but the run does not succeed either.
TEST(BatchRun, ItEndsWithStatusOneWhenTheDupeFinderFails)
{
    const FinderEndCase cases[] = {
        {"0", 0, " 12 dupe groups noted.", ""},
        {"1", 1, "Dupe finder failed - BBS_DIRS.DUP not written.",
         "pruneway: the dupe finder ended with status 1\n"},
        {"3", 1, " 12 dupe groups noted.",
         "pruneway: BBS_DIRS.DUP is written, but not every export of the dupe groups\n"},
    };
    for (const FinderEndCase& finder_end : cases) {
        SCOPED_TRACE(finder_end.finder_status);
        TemporaryDirectory directory;
        write_file("DIR1", listing(1, 11));
        place_stand_in("pairscan.ovl", 0555);
        write_file("stand_in_exit_status", finder_end.finder_status);
        write_file("BBS_DUPES.CSV", "an export of an earlier run");
        ProgramRun run =
            run_batch({"--end=1", "--match=short", "--codes=laserjet", "--csv=BBS_DUPES.CSV"});
        EXPECT_EQ(run.exit_code, finder_end.exit_code);
        EXPECT_TRUE(run.output.ends_with("12 Suspects to BBS_DIRS.DUP\n"
                                         " 11 file descriptions processed to BBS_dirs.dbf.\n" +
                                         std::string(finder_end.group_line) + "\n"))
            << run.output;
        EXPECT_TRUE(run.errors.ends_with(finder_end.last_message)) << run.errors;
        std::map<std::string, std::string> notes = stand_in_run_notes();
        EXPECT_EQ(notes["tail"], "PW7sl");
        EXPECT_EQ(notes["further arguments"], "--csv=BBS_DUPES.CSV --keep=newest");
        EXPECT_EQ(notes["screen"], "yes");
        EXPECT_EQ(notes["lock"], "held");
        EXPECT_EQ(permission_bits("pairscan.ovl"), 0555u);
        EXPECT_FALSE(file_exists("iname.fdx"));
        // The stand-in writes no export, and the export of an earlier run is gone when the
        // work begins.
        EXPECT_FALSE(file_exists("BBS_DUPES.CSV"));
    }
}

TEST(BatchRun, AFinderThatWritesNoReportIsNoSuccess)
{
    TemporaryDirectory directory;
    store_the_dupe_finder();
    ProgramRun run = run_batch({"--start=0"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, "Nothing here to process!!\n 0 dupe groups noted.\n");
    EXPECT_EQ(run.errors, "pruneway: the dupe finder wrote no report: Nothing here to process!!\n");
}

TEST_F(BatchRunOnExamples, StartZeroRunsTheDupeFinderAloneOnTheTableOfAnEarlierRun)
{
    ASSERT_EQ(run_batch({"--no-finder"}).exit_code, 0);
    std::string table = read_file("BBS_DIRS.DBF");
    EXPECT_FALSE(file_exists("BBS_DIRS.DUP"));
    ProgramRun run = run_batch({"--start=0", "--match=short"});
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(run.output, "8 Suspects to BBS_DIRS.DUP\n 8 dupe groups noted.\n");
    EXPECT_EQ(read_file("BBS_DIRS.DBF"), table);
    EXPECT_TRUE(file_exists("BBS_DIRS.DUP"));
}

struct DupesStatusCase {
    std::vector<std::string> arguments;
    int exit_code;
    const char* group_line;
};

// With --dupes-status a run whose finder found dupe groups ends with 4, the dupe finder run
// alone too; without groups, or without the option, it ends with 0.
TEST_F(BatchRunOnExamples, DupesStatusEndsARunThatFoundDupeGroupsWithFour)
{
    const DupesStatusCase cases[] = {
        {{"--dupes-status"}, 4, " 5 dupe groups noted.\n"},
        {{}, 0, " 5 dupe groups noted.\n"},
        {{"--start=0", "--dupes-status", "--match=short"}, 4, " 8 dupe groups noted.\n"},
        {{"--end=2", "--dupes-status"}, 0, " 0 dupe groups noted.\n"},
    };
    for (const DupesStatusCase& dupes : cases) {
        SCOPED_TRACE(dupes.arguments.empty() ? "" : dupes.arguments.front());
        ProgramRun run = run_batch(dupes.arguments);
        EXPECT_EQ(run.exit_code, dupes.exit_code) << run.errors;
        EXPECT_TRUE(run.output.ends_with(dupes.group_line)) << run.output;
        EXPECT_TRUE(file_exists("BBS_DIRS.DUP"));
    }
}

// A finder that is refused before it starts, or that is nowhere to be found, wrote no report:
// the summary says so and the run ends with status 1.
TEST(BatchRun, AFinderRefusedBeforeItStartsIsAFailedFinder)
{
    TemporaryDirectory directory;
    write_file("DIR1", listing(1, 11));
    store_the_dupe_finder();
    fs::rename("pairscan.ovl", "finder");
    fs::create_symlink("finder", "pairscan.ovl");
    ProgramRun run = run_batch({});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.errors, "pruneway: PAIRSCAN.OVL is a symbolic link.\n"
                          "pruneway: The suspicious file list cannot be prepared.\n");
    EXPECT_TRUE(run.output.ends_with(" 11 file descriptions processed to BBS_dirs.dbf.\n"
                                     "Dupe finder failed - BBS_DIRS.DUP not written.\n"))
        << run.output;
    EXPECT_FALSE(file_exists("BBS_DIRS.DUP"));
}

struct OtherOwnerCase {
    unsigned finder_permissions;
    const char* errors;
};

// Root keeps the dupe finder in a listing directory that everyone may write; a batch run of
// nobody, started through setpriv, runs it and leaves it as it was.
TEST(BatchRun, AFinderOfAnotherUserIsRunAndLeftAsItWas)
{
    if (geteuid() != 0 || !fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "needs root and setpriv to run as another user";
    const OtherOwnerCase cases[] = {
        {0755, ""},
        {0555, "pruneway: PAIRSCAN.OVL mark unchanged: Operation not permitted\n"},
    };
    for (const OtherOwnerCase& owner : cases) {
        SCOPED_TRACE(owner.finder_permissions);
        TemporaryDirectory directory;
        // Where nobody may run the programs from, whatever the build directory's folders allow.
        fs::permissions(".", fs::perms(0755));
        fs::create_directory("bin");
        fs::copy_file(PRUNEWAY_PROGRAM, "bin/pruneway");
        fs::create_directory("listings");
        fs::permissions("listings", fs::perms(0777));
        fs::current_path("listings");
        write_file("DIR1", listing(1, 11));
        store_the_dupe_finder();
        fs::permissions("pairscan.ovl", fs::perms(owner.finder_permissions));
        ProgramRun run = run_program(
            "/usr/bin/setpriv",
            {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "../bin/pruneway", "--batch"},
            as_a_scheduled_job);
        EXPECT_EQ(run.exit_code, 0) << run.errors;
        EXPECT_EQ(run.errors, owner.errors);
        EXPECT_TRUE(run.output.ends_with("0 Suspects to BBS_DIRS.DUP\n"
                                         " 11 file descriptions processed to BBS_dirs.dbf.\n"
                                         " 0 dupe groups noted.\n"))
            << run.output;
        EXPECT_EQ(permission_bits("pairscan.ovl"), owner.finder_permissions);
        EXPECT_FALSE(file_exists("pairscan.exe"));
        fs::current_path("..");
    }
}

TEST(BatchRun, TenRecordsAreTooFewForTheFinderAsOnTheScreen)
{
    TemporaryDirectory directory;
    write_file("DIR1", listing(1, 10));
    place_stand_in("pairscan.ovl", 0755);
    ProgramRun run = run_batch({});
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.output, "dir1           1 Area 1                         0 k converted\n"
                          "Few records processed - finder not run.\n"
                          " 10 file descriptions processed to BBS_dirs.dbf.\n"
                          " 0 dupe groups noted.\n");
    EXPECT_EQ(run.errors, "pruneway: the dupe finder was not run: too few records (it needs 11)\n");
    EXPECT_TRUE(stand_in_run_notes().empty());
}

struct EndStatusCase {
    const char* what;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> files; // the listing directory, besides the finder
    int exit_code;
    const char* last_error_line; // empty for none
};

// Each way a batch run ends has its status, and after every run the report is this run's or
// absent, never one of an earlier run.
TEST(BatchRun, EachEndOfARunHasItsStatusAndNoEarlierReportStays)
{
    const std::string no_record = "pruneway: no record was converted\n";
    const std::string too_few =
        "pruneway: the dupe finder was not run: too few records (it needs 11)\n";
    const EndStatusCase cases[] = {
        {"records and the finder", {"--end=1"}, {{"DIR1", listing(1, 11)}}, 0, ""},
        {"records without the finder", {"--no-finder"}, {{"DIR1", listing(1, 3)}}, 0, ""},
        {"a finder that failed",
         {"--end=1"},
         {{"DIR1", listing(1, 11)}, {"stand_in_exit_status", "1"}},
         1,
         "pruneway: the dupe finder ended with status 1\n"},
        {"an empty directory", {"--end=5"}, {}, 3, no_record.c_str()},
        {"nothing converted without the finder",
         {"--end=5", "--no-finder"},
         {},
         3,
         no_record.c_str()},
        {"one-file mode without its listing", {"--naming=one-file"}, {}, 3, no_record.c_str()},
        {"names mode whose only file gave read errors",
         {"--naming=names"},
         {{"notes", std::string(40000, '\x01')}},
         3,
         no_record.c_str()},
        {"ten records", {}, {{"DIR1", listing(1, 10)}}, 3, too_few.c_str()},
        {"the finder alone", {"--start=0"}, {{"BBS_DIRS.DBF", "an earlier table"}}, 0, ""},
    };
    for (const EndStatusCase& end : cases) {
        SCOPED_TRACE(end.what);
        TemporaryDirectory directory;
        place_stand_in("pairscan.ovl", 0755);
        write_file("BBS_DIRS.DUP", "the report of an earlier run");
        for (const auto& [name, bytes] : end.files)
            write_file(name, bytes);
        ProgramRun run = run_batch(end.arguments);
        EXPECT_EQ(run.exit_code, end.exit_code) << run.errors;
        EXPECT_TRUE(run.errors.ends_with(end.last_error_line)) << run.errors;
        EXPECT_EQ(run.errors.empty(), *end.last_error_line == '\0') << run.errors;
        EXPECT_FALSE(file_exists("BBS_DIRS.DUP"));
    }
}

// Each listing is deleted only once its records are safely in the table; one that is skipped
// stays. On a disk that fills up, every listing that is gone has all its entries counted in
// the table's header.
TEST(BatchRun, DeletedListingsHaveEveryEntryInTheTable)
{
    for (std::optional<rlim_t> limit : {std::optional<rlim_t>{}, std::optional<rlim_t>{2000}}) {
        SCOPED_TRACE(limit ? "on a small disk" : "with room");
        TemporaryDirectory directory;
        for (int number = 1; number <= 6; ++number)
            if (number != 4)
                write_file("DIR" + std::to_string(number), listing(number, 9));
        write_file("DIR4", std::string(40000, '\x01'));
        StartSetting setting = as_a_scheduled_job;
        setting.file_size_limit_bytes = limit;
        ProgramRun run = run_batch({"--end=7", "--delete", "--no-finder"}, setting);
        std::multiset<std::string> names = counted_names(read_file("BBS_DIRS.DBF"));
        int deleted = 0;
        for (int number = 1; number <= 6; ++number) {
            char name[16];
            std::snprintf(name, sizeof name, "L%03dE", number);
            auto entries = std::count_if(names.begin(), names.end(),
                                         [&](const std::string& n) { return n.starts_with(name); });
            if (!file_exists("DIR" + std::to_string(number))) {
                ++deleted;
                EXPECT_EQ(entries, 9) << number;
            }
        }
        EXPECT_TRUE(file_exists("DIR4"));
        if (limit) {
            EXPECT_EQ(run.exit_code, 1);
            EXPECT_EQ(run.errors, "pruneway: Disk full... Cannot continue\n"
                                  "pruneway: BBS_DIRS.DBF: File too large\n");
            EXPECT_LT(deleted, 5);
        } else {
            EXPECT_EQ(run.exit_code, 0) << run.errors;
            EXPECT_EQ(deleted, 5);
            EXPECT_EQ(names.size(), 45u);
            EXPECT_EQ(first_line(run.errors), "pruneway: READ ERRORS in dir4  not a valid DIR");
            EXPECT_TRUE(run.output.ends_with(
                " 45 file descriptions processed to BBS_dirs.dbf.\n"
                " 0 dupe groups noted.\n"
                "Files were encountered which were not of the correct format.\n"
                "To process NAMES, this directory must be clear of unrelated files.\n"));
        }
    }
}

// A board's upload that appends an entry line to a listing, as soon as the listing has been read
// and closed and a delay after that; none when the listing is never read or is gone by then.
class LateUpload {
  public:
    LateUpload(const std::string& listing, std::chrono::microseconds delay)
        : watch_(inotify_init1(IN_CLOEXEC))
    {
        inotify_add_watch(watch_, listing.c_str(), IN_CLOSE_NOWRITE);
        thread_ = std::thread([this, listing, delay] {
            pollfd read_closed{watch_, POLLIN, 0};
            if (poll(&read_closed, 1, 20000) != 1)
                return;
            std::this_thread::sleep_for(delay);
            int file = open(listing.c_str(), O_WRONLY | O_APPEND);
            if (file < 0)
                return;
            std::string line = "LATE.ZIP       10  01-01-93  the late upload\r\n";
            appended_ = write(file, line.data(), line.size()) == static_cast<ssize_t>(line.size());
            close(file);
        });
    }
    ~LateUpload()
    {
        close(watch_);
    }
    // Waits for the upload; true when it appended its line.
    bool appended()
    {
        thread_.join();
        return appended_;
    }

  private:
    int watch_;
    bool appended_ = false;
    std::thread thread_;
};

// However the upload falls between the read and the delete, its line is in the table or the
// listing is kept.
TEST(BatchRun, ALineAppendedToAListingBeingConvertedIsInTheTableOrTheListingIsKept)
{
    for (int run_number = 0; run_number < 20; ++run_number) {
        SCOPED_TRACE(run_number);
        TemporaryDirectory directory;
        write_file("DIR1", listing(1, 2000));
        LateUpload upload("DIR1", std::chrono::microseconds(250 * run_number));
        ProgramRun run = run_batch({"--end=1", "--delete", "--no-finder"});
        if (!upload.appended())
            continue;
        EXPECT_EQ(run.exit_code, 0) << run.errors;
        bool in_table = counted_names(read_file("BBS_DIRS.DBF")).contains("LATE    ");
        bool kept = file_exists("DIR1") && read_file("DIR1").ends_with("the late upload\r\n");
        EXPECT_TRUE(in_table || kept) << "the late upload is lost";
        EXPECT_EQ(run.errors, kept ? "pruneway: DIR1  changed while read - kept\n" : "");
    }
}

// No lock file, no table, no output: the line is refused before anything is touched.
TEST(BatchRun, ABadCommandLineIsAUsageErrorThatTouchesNothing)
{
    TemporaryDirectory directory;
    fs::create_directory("nodes");
    ASSERT_EQ(mkfifo("nodes/nul", 0600), 0);
    fs::create_symlink("/proc/self/fd/1", "nodes/out");
    // A device of the test's own, never the system's, which a failure would replace.
    bool device_made = mknod("nodes/null", S_IFCHR | 0666, makedev(1, 3)) == 0;
    // A copy of the program stands for the installed one, whose pairscan a failure would
    // overwrite.
    fs::create_directory("bin");
    fs::copy_file(PRUNEWAY_PROGRAM, "bin/pruneway");
    std::string program = directory.path() + "/bin/pruneway";
    std::vector<std::vector<std::string>> lines = {
        {"--nonsense"},
        {"extra"},
        {"--batch", "extra"},
        {"--start=3"},
        {"--batch", "--start=501"},
        {"--batch", "--start=5", "--end=3"},
        {"--batch", "--end=1000"},
        {"--batch", "--header=12,12,20,0"},
        {"--batch", "--naming=dir"},
        {"--batch", "--keep=oldest"},
        {"--batch", "--csv=DIR2"},
        {"--batch", "--json=BBS_DIRS.DBF"},
        {"--batch", "--start=4"}, // no DIRxx listing from 4 up, so no end
        {"--batch", "--no-finder", "--dupes-status"},
        {"--batch", "--csv=nodes/nul"},
        {"--batch", "--text=nodes/out"},
        {"--batch", "--json=nodes"},
        {"--batch", "--start=0", "--csv=dir2"},
        {"--batch", "--csv=bin/pairscan"},
        {"--batch", "--csv=" + program},
        {"--batch", "--csv", "x.csv", "--text=" + directory.path() + "/x.csv"},
        {"--batch", "--areas", "bad.map"},
        {"--batch", "--areas=good.map", "--disk-csv=DIR2"},
        {"--batch", "--areas=good.map", "--delete"},
        {"--batch", "--format=auto"},
        {"--batch", "--plan=BBS_PLAN.JSON"},
        {"--batch", "--areas=good.map", "--protect=2"},
    };
    write_file("bad.map", "1\tup\nthree\tdown\n");
    write_file("good.map", "1\tup\tDIR2\n");
    if (device_made)
        lines.push_back({"--batch", "--csv=nodes/null"});
    write_file("DIR2", listing(2, 11));
    write_file("BBS_DIRS.DBF", "an earlier table");
    store_the_dupe_finder();
    std::map<std::string, std::string> before = directory_files();
    for (const std::vector<std::string>& line : lines) {
        ProgramRun run = run_program(program, line, as_a_scheduled_job);
        SCOPED_TRACE(line.back());
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.output, "");
        EXPECT_TRUE(run.errors.starts_with("pruneway: ")) << run.errors;
        EXPECT_EQ(run.errors.substr(run.errors.find('\n') + 1),
                  "Usage: pruneway\n"
                  "       pruneway --batch [OPTION]...\n"
                  "       pruneway --help | --version\n");
        EXPECT_EQ(directory_files(), before);
    }
    EXPECT_TRUE(fs::is_fifo("nodes/nul"));
    EXPECT_TRUE(fs::is_symlink("nodes/out"));
    EXPECT_TRUE(!device_made || fs::is_character_file("nodes/null"));
    EXPECT_EQ(read_file(program), read_file(PRUNEWAY_PROGRAM));
    EXPECT_FALSE(fs::exists("bin/pairscan"));
}

// A line that cannot be written ends the run at once, with the reason on standard error when
// that still works: no listing after it is converted or deleted, and the status is 1. --help
// and --version alike.
TEST(BatchRun, AnOutputThatCannotBeWrittenIsAFailure)
{
    struct OutputCase {
        const char* what;
        std::vector<std::string> arguments;
        StandardOutput output;
        StandardOutput errors;
        std::string expected_errors;
    };
    const OutputCase cases[] = {
        {"a full disk under the lines",
         {"--batch", "--delete"},
         StandardOutput::full_device,
         StandardOutput::to_the_test,
         "pruneway: standard output: No space left on device\n"},
        {"no standard output",
         {"--batch", "--delete"},
         StandardOutput::closed,
         StandardOutput::to_the_test,
         "pruneway: standard output: Bad file descriptor\n"},
        {"a full disk under the messages",
         {"--batch", "--naming=names"},
         StandardOutput::to_the_test,
         StandardOutput::full_device,
         ""},
        {"help",
         {"--help"},
         StandardOutput::full_device,
         StandardOutput::to_the_test,
         "pruneway: standard output: No space left on device\n"},
        {"version",
         {"--version"},
         StandardOutput::closed,
         StandardOutput::to_the_test,
         "pruneway: standard output: Bad file descriptor\n"},
    };
    for (const OutputCase& output_case : cases) {
        SCOPED_TRACE(output_case.what);
        TemporaryDirectory directory;
        // In names mode the file that is no listing has its message.
        write_file("ANOLISTING", std::string(40000, '\x01'));
        write_file("DIR1", listing(1, 11));
        StartSetting setting = as_a_scheduled_job;
        setting.output = output_case.output;
        setting.errors = output_case.errors;
        ProgramRun run = run_program(PRUNEWAY_PROGRAM, output_case.arguments, setting);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.errors, output_case.expected_errors);
        EXPECT_TRUE(file_exists("DIR1"));
        EXPECT_FALSE(file_exists("BBS_DIRS.DUP"));
    }
}

// No control code of a file's name reaches standard output or standard error: each byte of
// one is shown as its glyph, as on the screen.
TEST(BatchRun, TheControlCodesOfAFileNameAreShownAsTheirGlyphs)
{
    TemporaryDirectory directory;
    const std::string title_and_clear = "\x1B]0;PWNED\x07\x1B[2J.LST";
    write_file(title_and_clear, listing(1, 11));
    write_file("\x1B[31mRED", std::string(40000, '\x01'));
    ProgramRun run = run_batch({"--naming=names", "--no-finder", "--bad\x1B[2J"});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_TRUE(run.errors.starts_with("pruneway: unknown option '--bad\u2190[2J'")) << run.errors;
    run = run_batch({"--naming=names", "--no-finder"});
    EXPECT_EQ(run.output.find('\x1B'), std::string::npos) << run.output;
    EXPECT_EQ(run.errors.find('\x1B'), std::string::npos) << run.errors;
    EXPECT_NE(run.output.find("\u2190]0;PWNED\u2022\u2190[2J.LST"), std::string::npos)
        << run.output;
    EXPECT_NE(run.errors.find("READ ERRORS in \u2190[31mRED"), std::string::npos) << run.errors;
}

TEST(BatchRun, AnotherRunHoldingTheDirectoryRefusesIt)
{
    TemporaryDirectory directory;
    write_file("DIR1", listing(1, 11));
    DirectoryLock lock("BBS_DIRS.LCK");
    ASSERT_EQ(lock.outcome(), LockOutcome::held);
    ProgramRun run = run_batch({});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(run.errors.starts_with("pruneway: Another run is using the listing directory"))
        << run.errors;
    EXPECT_FALSE(file_exists("BBS_DIRS.DBF"));
}

TEST(BatchRun, ALockFileThatIsAFifoIsRefusedAtOnce)
{
    TemporaryDirectory directory;
    write_file("DIR1", listing(1, 11));
    mkfifo("BBS_DIRS.LCK", 0666);
    StartSetting setting = as_a_scheduled_job;
    setting.time_limit_seconds = 10;
    ProgramRun run = run_batch({}, setting);
    EXPECT_EQ(run.ending_signal, 0);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "pruneway: The listing directory " + directory.path() +
                              " cannot be locked: BBS_DIRS.LCK: not a regular file\n");
    EXPECT_FALSE(file_exists("BBS_DIRS.DBF"));
}

// A signal that reaches the batch run while the finder runs is passed on to it; the run ends
// by that signal once the finder is stored back.
TEST(BatchRun, ASignalWhileTheFinderRunsEndsTheRunAfterTheFinderIsStoredBack)
{
    TemporaryDirectory directory;
    write_file("DIR1", listing(1, 11));
    place_stand_in("pairscan.ovl", 0555);
    write_file("stand_in_signals_parent", "");
    ProgramRun run = run_batch({});
    EXPECT_EQ(run.ending_signal, SIGTERM);
    EXPECT_TRUE(file_exists("pairscan.ovl"));
    EXPECT_FALSE(file_exists("pairscan.exe"));
    EXPECT_FALSE(file_exists("iname.fdx"));
}
} // namespace
