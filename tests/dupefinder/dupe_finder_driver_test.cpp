/*
 * Runs the whole dupe finder on small tables in a temporary directory and checks its exit code,
 * its texts on the screen and the files it leaves. Most tests call run_with_tail, which hands the
 * run a prepared screen, a fixed date and a chosen amount of free space, and then read the screen
 * it returns. The tests that exhaust memory or file size do so in a child process, because such
 * limits would hamper the test program itself.
 */
#include "dupefinder/dupe_finder_driver.h"
#include "platform/files.h"

#include "tests/dupefinder/table_fixture.h"
#include "tests/support/screen_text.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/thread_room.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {
// The date is fixed so that the report's title can be compared as text: 2005, 3, 7 prints as
// 03/07/05.
const CalendarDate run_date{2005, 3, 7};
const std::string report_title = "Duplicate suspects - generated  03/07/05";

// 2^40 bytes, far more than three tenths of any table written here.
std::uint64_t plenty_of_space()
{
    return std::uint64_t{1} << 40;
}

std::uint64_t no_space()
{
    return 0;
}

struct FinderRun {
    // Stays -1 until the run has returned its own code.
    int exit_code = -1;
    TextScreen screen;
};

// A run on a screen like the front end's blue box, the cursor on row 5, column 3.
FinderRun run_with_tail(const std::string& tail, std::uint64_t (*free_bytes)() = plenty_of_space)
{
    FinderRun run;
    // The attribute 0x1F differs from the 0x07 of the refusals, so a test can tell which of the
    // two a text was written in.
    fill_with_blanks(run.screen, 0x1F);
    run.screen.cursor_row = 5;
    run.screen.cursor_column = 3;
    // This shape is what expect_cursor_as_at_the_start looks for after the run.
    run.screen.cursor_top_line = 6;
    run.screen.cursor_bottom_line = 7;
    StatusDisplay display = status_on_shared_screen(run.screen);
    run.exit_code = run_dupe_finder(tail, display, {run_date, free_bytes});
    return run;
}

// Reads the status position, row 17 from column 23. The 30 cells reach four past "1 Suspects to
// BBS_DIRS.DUP", so remains of a longer earlier text would show.
std::string status_row(const FinderRun& run, int count = 30)
{
    return screen_text(run.screen, 17, 23, count);
}

// Covers the cursor's visibility and shape, not its position.
void expect_cursor_as_at_the_start(const FinderRun& run)
{
    EXPECT_EQ(run.screen.cursor_visible, 1);
    EXPECT_EQ(run.screen.cursor_top_line, 6);
    EXPECT_EQ(run.screen.cursor_bottom_line, 7);
}

TEST(DupeFinderDriver, WithoutTheTokenItRefusesAtTheCursor)
{
    TemporaryDirectory directory;
    // Two equal names would make a group, so the missing report shows that the run stopped at the
    // token and not for want of suspects.
    write_table({{.filename = "A"}, {.filename = "A"}});
    FinderRun run = run_with_tail(" sel pw7");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(screen_text(run.screen, 6, 1, 32), "This program requires Pruneway. ");
    EXPECT_EQ(attribute_at(run.screen, 6, 1), 0x07);
    EXPECT_EQ(status_row(run), std::string(30, ' '));
    EXPECT_FALSE(file_exists("BBS_DIRS.DUP"));
}

TEST(DupeFinderDriver, RefusesWithoutATableOrWithoutSpace)
{
    // prepare runs inside the fresh directory of its case; it is a plain function pointer, so the
    // lambdas must not capture anything.
    struct RefusalCase {
        const char* what;
        void (*prepare)();
        std::uint64_t (*free_bytes)();
        std::string text;
    };
    // A directory named like the table counts as no table. Even a table without records needs some
    // space, since its file still has a header.
    const RefusalCase cases[] = {
        {"no table", [] {}, plenty_of_space, "Nothing here to process!!"},
        {"a directory of the table's name", [] { mkdir("bbs_dirs.dbf", 0755); }, plenty_of_space,
         "Nothing here to process!!"},
        {"no free space", [] { write_table({}); }, no_space,
         "Not enough disk space for processing!!"},
    };
    for (const RefusalCase& refusal : cases) {
        SCOPED_TRACE(refusal.what);
        TemporaryDirectory directory;
        refusal.prepare();
        FinderRun run = run_with_tail(" PW7", refusal.free_bytes);
        EXPECT_EQ(run.exit_code, 0);
        // Reads one cell more than the text and expects a blank there, so a longer text would
        // fail.
        EXPECT_EQ(status_row(run, static_cast<int>(refusal.text.size()) + 1), refusal.text + " ");
        EXPECT_EQ(attribute_at(run.screen, 17, 23), 0x07);
        EXPECT_FALSE(file_exists("BBS_DIRS.DUP"));
        EXPECT_FALSE(file_exists("iname.fdx"));
        expect_cursor_as_at_the_start(run);
    }
}

// The limit is not rounded down: three tenths of 258 is 77.4, so 77 bytes are too few and 78 are
// enough. An empty file needs nothing.
TEST(DupeFinderDriver, FreeSpaceOfExactlyThreeTenthsOfTheTablePasses)
{
    EXPECT_TRUE(enough_disk_space(1000, 300));
    EXPECT_FALSE(enough_disk_space(1000, 299));
    EXPECT_TRUE(enough_disk_space(258, 78));
    EXPECT_FALSE(enough_disk_space(258, 77));
    EXPECT_TRUE(enough_disk_space(0, 0));
}

TEST(DupeFinderDriver, ARunWritesTheReportAndLeavesTheCountAtTheStatusPosition)
{
    TemporaryDirectory directory;
    // The table is found although its name is in mixed case, and the index and the report of an
    // earlier run are replaced whatever their case.
    write_file("Bbs_Dirs.Dbf", table_bytes({{.filename = "SAME"},
                                            {.filename = "OTHER"},
                                            {.filename = "SAME", .ext = "ARJ"}}));
    write_file("INAME.FDX", "an index of an earlier run");
    write_file("bbs_dirs.dup", "a report of an earlier run");
    FinderRun run = run_with_tail(" PW7l");
    EXPECT_EQ(run.exit_code, 0);
    // The count is of groups, not of records: the two SAME records make one, and OTHER has no
    // partner.
    EXPECT_EQ(status_row(run), "1 Suspects to BBS_DIRS.DUP    ");
    EXPECT_EQ(attribute_at(run.screen, 17, 23), 0x1F);
    EXPECT_FALSE(file_exists("iname.fdx"));
    EXPECT_FALSE(file_exists("INAME.FDX"));
    std::string report = read_file("BBS_DIRS.DUP");
    EXPECT_EQ(report.substr(0, report_title.size() + 1), report_title + "\x1B");
    EXPECT_NE(report.find("\r\nSAME    .ZIP"), std::string::npos);
    EXPECT_NE(report.find("\r\nSAME    .ARJ"), std::string::npos);
    // The last 15 characters are 13 of blanks and stars, the escape byte and E. The literal is
    // split because E is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(report.substr(report.size() - 15), "    * * * * *\x1B"
                                                 "E");
    expect_cursor_as_at_the_start(run);
}

TEST(DupeFinderDriver, AnEmptyTableGivesTheHeaderTheEndCodeAndACountOfZero)
{
    TemporaryDirectory directory;
    write_table({});
    FinderRun run = run_with_tail(" PW7e");
    EXPECT_EQ(status_row(run), "0 Suspects to BBS_DIRS.DUP    ");
    // The e in the tail selects the Epson codes; with no group, the end code follows the header
    // directly.
    EXPECT_EQ(read_file("BBS_DIRS.DUP"), "\x1BW1" + report_title + "\x1BW0 \x0F\r\n\x12");
}

TEST(DupeFinderDriver, ShortNameModeComesFromTheTail)
{
    TemporaryDirectory directory;
    // The names differ only in their seventh character, so they match as short names but not as
    // full ones. The second run works in the same directory and replaces the first one's report.
    write_table({{.filename = "ABCDEF1"}, {.filename = "ABCDEF2"}});
    EXPECT_EQ(status_row(run_with_tail(" PW7"), 1), "0");
    EXPECT_EQ(status_row(run_with_tail("sPW7"), 1), "1");
}

// 40000 pairs lie beyond the range of a signed 16-bit counter, which would show -25536.
TEST(DupeFinderDriver, GroupsPast32767AreCountedInFull)
{
    TemporaryDirectory directory;
    std::vector<TestRecord> records;
    for (int group = 0; group < 40000; ++group) {
        std::string name = "N" + std::to_string(group);
        records.push_back({.filename = name});
        records.push_back({.filename = name});
    }
    write_table(records);
    FinderRun run = run_with_tail(" PW7");
    EXPECT_EQ(status_row(run, 6), "40000 ");
}

TEST(DupeFinderDriver, AReportThatCannotBeCreatedEndsTheRunLeavingTheIndex)
{
    TemporaryDirectory directory;
    write_table({{.filename = "A"}, {.filename = "A"}});
    // A directory of the report's name makes creating the file fail, while the table and the index
    // work as usual. This end counts as exit code 0 and is the one case here in which the index
    // stays.
    ASSERT_EQ(mkdir("BBS_DIRS.DUP", 0755), 0);
    FinderRun run = run_with_tail(" PW7");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(status_row(run, 28), "File open error - quitting. ");
    EXPECT_EQ(attribute_at(run.screen, 17, 23), 0x1F);
    EXPECT_TRUE(file_exists("iname.fdx"));
    expect_cursor_as_at_the_start(run);
}

TEST(DupeFinderDriver, ATableThatCannotBeBoundEndsWithAnErrorLine)
{
    TemporaryDirectory directory;
    std::string bytes = table_of_names({"A", "A"});
    // A dBASE III table without memo fields begins with 0x03; any table whose first byte is 0x04
    // is refused on loading.
    bytes[0] = 0x04;
    write_file("BBS_DIRS.DBF", bytes);
    FinderRun run = run_with_tail(" PW7");
    EXPECT_EQ(run.exit_code, 1);
    // The status was already written when the table was refused, and the error line goes to its
    // own place. Unlike the refusals above, this ends with exit code 1.
    EXPECT_EQ(status_row(run, 12), "Indexing....");
    EXPECT_EQ(screen_text(run.screen, 6, 1, 50),
              "Error 2 - BBS_DIRS.DBF is not a dBASE III table - ");
    EXPECT_FALSE(file_exists("iname.fdx"));
    EXPECT_FALSE(file_exists("BBS_DIRS.DUP"));
    expect_cursor_as_at_the_start(run);
}

// The table fits into the memory, but its name index does not: the run ends with an error line,
// never by std::terminate, and none of its files stays.
TEST(DupeFinderDriver, MemoryThatRunsOutEndsTheRunWithAnErrorLineLeavingNoFiles)
{
    if (runs_under_a_sanitizer())
        GTEST_SKIP() << "the sanitizer's allocator ends the program when memory runs out";
    // In this style the child starts the test program anew and runs this test from its beginning,
    // so it prepares its own directory and table before it reaches the statement below.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TemporaryDirectory directory;
    write_table_of_pairs(250000);
    write_file("BBS_DIRS.DUP", "an earlier report");
    // Taken before the memory is limited. The child gets this much and 1 MiB more, enough for the
    // table but not for its index.
    const rlim_t table_bytes = file_size("BBS_DIRS.DBF").value_or(0);
    // Failed expectations in the child would not reach the parent, so its exit status sums up the
    // three conditions: 0 only if the exit code, the error line and the missing files are all
    // right. The earlier report must be gone as well.
    EXPECT_EXIT(
        {
            leave_room_for_bytes(table_bytes + (1 << 20));
            FinderRun run = run_with_tail(" PW7");
            bool error_line =
                screen_text(run.screen, 6, 1, 41) == "Error 10 - the memory ran out - quitting.";
            bool no_files = !file_exists("BBS_DIRS.DUP") && !file_exists("iname.fdx");
            std::exit(run.exit_code == 1 && error_line && no_files ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

struct ChildRun {
    // -1 also stands for a child that a signal ended.
    int exit_code = -1;
    std::string output;
    std::string messages;
};

// A run in a child whose files may grow to limit_bytes, its texts written as lines.
ChildRun run_with_file_size_limit(rlim_t limit_bytes)
{
    // A process without privileges cannot raise its hard limit again, so the limit is set in a
    // child that ends with the run.
    pid_t child = fork();
    if (child == 0) {
        int output = open("output", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int messages = open("messages", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        rlimit limit{limit_bytes, limit_bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Must come before the run: a write past the limit raises SIGXFSZ, which by default ends
        // the process before any error line could be written.
        report_oversized_writes_as_errors();
        StatusDisplay display = status_in_text_lines(output);
        // _exit leaves at once, so the child neither returns into the test nor flushes output
        // buffers that it copied from the parent.
        _exit(run_dupe_finder(" PW7", display, {run_date, plenty_of_space, {}, messages}));
    }
    int status = 0;
    // The files are read only after the child has ended, when both are complete.
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file("output"),
            read_file("messages")};
}

// The error line and the file with the system's reason go to standard error.
TEST(DupeFinderDriver, AFullDiskWhileIndexingOrReportingIsAnErrorLineWithTheReason)
{
    struct DiskFullCase {
        const char* what;
        int records;
        std::string error_lines;
    };
    // With a limit of 4096 bytes, the index of 2000 records is already too large. That of 200
    // records fits, and the run goes on until the report outgrows the limit.
    const DiskFullCase cases[] = {
        {"index", 2000,
         "pairscan: Error 7 - iname.fdx cannot be written - quitting.\n"
         "pairscan: iname.fdx: File too large\n"},
        {"report", 200,
         "pairscan: Error 8 - BBS_DIRS.DUP cannot be written - quitting.\n"
         "pairscan: BBS_DIRS.DUP: File too large\n"},
    };
    for (const DiskFullCase& disk_full : cases) {
        SCOPED_TRACE(disk_full.what);
        TemporaryDirectory directory;
        // Written by the parent, so the limit does not apply to the table itself.
        write_table(std::vector<TestRecord>(disk_full.records, {.filename = "SAME"}));
        ChildRun run = run_with_file_size_limit(4096);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.output,
                  "Indexing....\n" + std::string(disk_full.records == 200 ? "Suspect: ...\n" : ""));
        EXPECT_EQ(run.messages, disk_full.error_lines);
        EXPECT_FALSE(file_exists("iname.fdx"));
    }
}
} // namespace
