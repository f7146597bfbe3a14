// The program pairscan as an operator or the front end starts it.
#include "common/program_contract.h"
#include "common/table_layout.h"
#include "platform/shared_screen.h"
#include "tests/dupefinder/pairscan_runner.h"
#include "tests/dupefinder/table_fixture.h"
#include "tests/support/screen_text.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/thread_room.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {
// The two names that differ in their last character stand apart, with an unrelated one between
// them, so the finder has to bring them together itself. They count as a group only under the
// option s: a run with PW7 alone reports 0 suspects on this table.
void write_table_with_one_group()
{
    write_table({{.filename = "ABCDEF1"}, {.filename = "OTHER"}, {.filename = "ABCDEF2"}});
}

TEST(PairscanProgram, AloneWithoutATerminalItWritesItsTextsAsLines)
{
    TemporaryDirectory directory;
    write_table_with_one_group();
    ProgramRun run = run_pairscan({"PW7", "s"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, "Indexing....\nSuspect: ...\n1 Suspects to BBS_DIRS.DUP\n");
    // The index is a working file of the run and must be gone when it ends.
    EXPECT_FALSE(file_exists("iname.fdx"));
    std::string report = read_file("BBS_DIRS.DUP");
    std::string header = "Duplicate suspects - generated  " + todays_date_text() + "\r\n\r\n";
    EXPECT_EQ(report.substr(0, header.size()), header);
    // Two pieces of 89 + 2 bytes and a last one of 13 make 195 bytes after the header. Only the
    // length is compared here, not the text.
    EXPECT_EQ(report.size(), header.size() + 89 + 2 + 89 + 2 + 13);
}

TEST(PairscanProgram, OnTheSharedScreenItOnlyWritesCells)
{
    TemporaryDirectory directory;
    write_table_with_one_group();
    TextScreen* screen = create_shared_screen();
    ASSERT_NE(screen, nullptr);
    // Blanks the screen first, so that the text read back below can only come from the run.
    fill_with_blanks(*screen, 0x1F);
    // Token and option stand together in one argument here, where the test above passes them as
    // two. Both forms must be understood.
    ProgramRun run =
        run_pairscan({"PW7s"}, {.screen_descriptor = shared_screen_descriptor(*screen)});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, "");
    // The text has 26 characters and the test reads 27 cells, so the blank after it is checked as
    // well.
    EXPECT_EQ(screen_text(*screen, 17, 23, 27), "1 Suspects to BBS_DIRS.DUP ");
    EXPECT_EQ(screen->cursor_visible, 1);
}

TEST(PairscanProgram, RefusesWithoutTheToken)
{
    TemporaryDirectory directory;
    write_table_with_one_group();
    ProgramRun run = run_pairscan({"s", "e"});
    // A refusal for want of the token is told on standard output and ends with 0, unlike the
    // failures further down, which end with 1.
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, "This program requires Pruneway.\n");
    EXPECT_FALSE(file_exists("BBS_DIRS.DUP"));
}

TEST(PairscanProgram, HelpAndVersionComeBeforeTheTail)
{
    // No table is planted, so both answers must come without reading one.
    TemporaryDirectory directory;
    ProgramRun help = run_pairscan({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.output.find("PW7"), std::string::npos);
    ProgramRun version = run_pairscan({"--version", "PW7"});
    EXPECT_EQ(version.exit_code, 0);
    // Searching backwards from position 0 can match at the start alone, so this checks that the
    // output begins with the program's name.
    EXPECT_EQ(version.output.rfind("pairscan ", 0), 0u);
    EXPECT_FALSE(file_exists("BBS_DIRS.DUP"));
}
// A status text or answer that cannot be written makes the run a failure, said on standard
// error; the report is written all the same.
TEST(PairscanProgram, AnOutputThatCannotBeWrittenIsAFailure)
{
    struct OutputCase {
        const char* what;
        std::vector<std::string> arguments;
        StandardOutput output;
        std::string expected_errors;
        // False for help and version, which answer without ever starting on a report.
        bool report_written;
    };
    const OutputCase cases[] = {
        {"a full disk under the lines",
         {"PW7"},
         StandardOutput::full_device,
         "pairscan: standard output: No space left on device\n",
         true},
        {"no standard output",
         {"PW7"},
         StandardOutput::closed,
         "pairscan: standard output: Bad file descriptor\n",
         true},
        {"help",
         {"--help"},
         StandardOutput::full_device,
         "pairscan: standard output: No space left on device\n",
         false},
        {"version",
         {"--version"},
         StandardOutput::closed,
         "pairscan: standard output: Bad file descriptor\n",
         false},
    };
    for (const OutputCase& output_case : cases) {
        SCOPED_TRACE(output_case.what);
        // Each case gets a directory of its own; otherwise the report of the first case would
        // still be there when help and version are checked for having written none.
        TemporaryDirectory directory;
        write_table_with_one_group();
        ProgramRun run = run_pairscan(output_case.arguments, {.output = output_case.output});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.errors, output_case.expected_errors);
        EXPECT_EQ(file_exists("BBS_DIRS.DUP"), output_case.report_written);
    }
}

// No control code of a name given on the command line reaches standard error.
TEST(PairscanProgram, TheControlCodesOfANameAreShownAsTheirGlyphs)
{
    TemporaryDirectory directory;
    write_table_with_one_group();
    // The folder does not exist, so the export fails and the error has to quote the name, with its
    // escape code 1B and bell code 07.
    ProgramRun run = run_pairscan({"PW7", "--csv=no such folder/\x1B]0;PWNED\x07.csv"});
    EXPECT_NE(run.exit_code, 0);
    EXPECT_EQ(run.errors.find('\x1B'), std::string::npos) << run.errors;
    // 1B comes out as the left arrow U+2190 and 07 as the bullet U+2022, while the printable
    // characters between them stay as given.
    EXPECT_NE(run.errors.find("\u2190]0;PWNED\u2022.csv"), std::string::npos) << run.errors;
}

// The reports of the working directory: BBS_DIRS.DUP and any under a temporary name.
std::vector<std::string> reports_left()
{
    std::vector<std::string> names;
    // Looks for the name anywhere within the file name, so a leftover such as
    // .BBS_DIRS.DUP.pairscan-Ab3dE9 is counted too.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename().string().find("BBS_DIRS.DUP") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

TEST(PairscanProgram, RefusesInOneLineWhileAnotherRunHoldsTheDirectoryTouchingNothing)
{
    TemporaryDirectory directory;
    write_table_with_one_group();
    write_file("BBS_DIRS.DUP", "an earlier report");
    // The test process itself plays the other run and holds the lock until the end of the test.
    DirectoryLock lock(lock_file_name);
    ASSERT_EQ(lock.outcome(), LockOutcome::held);
    std::filesystem::create_directory("other");
    // A file with the right name in the wrong directory: the program must compare the file behind
    // the descriptor, not just its name.
    File other_lock = *create_file("other/BBS_DIRS.LCK");
    File table = *open_for_reading("BBS_DIRS.DBF");
    // A variable alone does not let it skip the lock: it must name an inherited descriptor
    // of this directory's lock file.
    const std::optional<std::string> spoofing_variables[] = {
        std::nullopt,
        "99",
        std::to_string(table.descriptor()),
        std::to_string(other_lock.descriptor()),
    };
    for (const std::optional<std::string>& variable : spoofing_variables) {
        SCOPED_TRACE(variable.value_or("no variable"));
        ProgramRun run = run_pairscan({"PW7"}, {.lock_variable_value = variable});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, "pairscan: Another run is using the listing directory " +
                                  directory.path() + " (it holds BBS_DIRS.LCK).\n");
        EXPECT_EQ(read_file("BBS_DIRS.DUP"), "an earlier report");
        EXPECT_FALSE(file_exists("iname.fdx"));
    }
}

TEST(PairscanProgram, ALockFileThatIsNoRegularFileIsRefusedAtOnceTouchingNothing)
{
    // Each case puts something in the place of the lock file that cannot serve as one, and gives
    // the reason expected at the end of the error line.
    struct LockCase {
        const char* what;
        void (*make)();
        const char* reason;
    };
    const LockCase cases[] = {
        {"a FIFO", [] { mkfifo("BBS_DIRS.LCK", 0666); }, "not a regular file"},
        {"a directory", [] { std::filesystem::create_directory("BBS_DIRS.LCK"); },
         "Is a directory"},
    };
    for (const LockCase& lock : cases) {
        SCOPED_TRACE(lock.what);
        TemporaryDirectory directory;
        write_table_with_one_group();
        write_file("BBS_DIRS.DUP", "an earlier report");
        lock.make();
        // Opening a FIFO can block until another process opens its other end. The limit turns such
        // a hang into a failed test, and the signal check below tells a run that ended by itself
        // from one that was stopped.
        ProgramRun run = run_pairscan({"PW7"}, {.time_limit_seconds = 10});
        EXPECT_EQ(run.ending_signal, 0);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, "pairscan: The listing directory " + directory.path() +
                                  " cannot be locked: BBS_DIRS.LCK: " + lock.reason + "\n");
        EXPECT_EQ(read_file("BBS_DIRS.DUP"), "an earlier report");
        EXPECT_FALSE(file_exists("iname.fdx"));
    }
}

TEST(PairscanProgram, StartedUnderTheLockOfItsStarterItRuns)
{
    TemporaryDirectory directory;
    write_table_with_one_group();
    DirectoryLock lock(lock_file_name);
    ASSERT_EQ(lock.outcome(), LockOutcome::held);
    ProgramRun run =
        run_pairscan({"PW7"}, {.lock_variable_value = std::to_string(*held_lock_descriptor())});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, "Indexing....\nSuspect: ...\n0 Suspects to BBS_DIRS.DUP\n");
    EXPECT_EQ(reports_left(), std::vector<std::string>{"BBS_DIRS.DUP"});
}

TEST(PairscanProgram, AFullDiskWhileWritingTheReportLeavesNoReportAtAll)
{
    TemporaryDirectory directory;
    // The report must outgrow the limit of 256 * 1024 = 262144 bytes. Even a single line of 91
    // bytes for each of the 20000 pairs would come to 1820000.
    write_table_of_pairs(20000);
    write_file("BBS_DIRS.DUP", "an earlier report");
    ProgramRun run = run_pairscan({"PW7"}, {.file_size_limit_bytes = 256 * 1024});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, "Indexing....\nSuspect: ...\n");
    EXPECT_EQ(run.errors, "pairscan: Error 8 - BBS_DIRS.DUP cannot be written - quitting.\n"
                          "pairscan: BBS_DIRS.DUP: File too large\n");
    // The earlier report must be gone as well, so that nobody takes it for the result of this run.
    EXPECT_TRUE(reports_left().empty());
    EXPECT_FALSE(file_exists("iname.fdx"));
}

TEST(PairscanProgram, ASignalWhileTheReportIsWrittenLeavesNoReportAtAll)
{
    TemporaryDirectory directory;
    // The table is large so that the report takes long enough to write for the signal to arrive in
    // the middle. It is written once, as neither run changes it.
    write_table_of_pairs(500000);
    for (int signal_number : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal_number);
        // Planted anew for each signal, because the run before has removed it.
        write_file("BBS_DIRS.DUP", "an earlier report");
        StartedProgram started = start_pairscan({"PW7"});
        // Sends the signal once a file with the prefix of the temporary report is seen, so the run
        // is past its start and has something to clean up.
        signal_while_written(started, signal_number, ".", ".BBS_DIRS.DUP.pairscan-");
        ProgramRun run = finish_pairscan(started);
        // The run must still end by the signal itself after its cleanup, so that its starter can
        // tell an interruption from an ordinary exit.
        EXPECT_EQ(run.ending_signal, signal_number);
        EXPECT_TRUE(reports_left().empty());
        EXPECT_FALSE(file_exists("iname.fdx"));
    }
}

// Where no thread's stack fits under the address-space limit, or only a few do, the finder
// goes on with the threads that it has room for and writes the report it writes with room.
TEST(PairscanProgram, WithRoomForFewThreadsOrNoneItWritesTheSameReport)
{
    if (runs_under_a_sanitizer())
        GTEST_SKIP() << "the sanitizer's mappings outgrow the limit";
    TemporaryDirectory directory;
    write_table_of_pairs(100000);
    ProgramRun roomy = run_pairscan({"PW7"});
    ASSERT_EQ(roomy.exit_code, 0);
    std::string report = read_file("BBS_DIRS.DUP");
    constexpr rlim_t mebibyte = 1 << 20;
    // A thread's default stack size follows the stack limit. At 2048 MiB not one stack fits into
    // the 1024 MiB of address space; at 128 MiB fewer than eight do, as the program itself needs
    // room too.
    for (rlim_t stack_bytes : {2048 * mebibyte, 128 * mebibyte}) {
        SCOPED_TRACE(stack_bytes / mebibyte);
        ProgramRun run = run_pairscan({"PW7"}, {.address_space_limit_bytes = 1024 * mebibyte,
                                                .stack_limit_bytes = stack_bytes});
        EXPECT_EQ(run.exit_code, 0) << run.errors;
        EXPECT_EQ(run.output, roomy.output);
        EXPECT_EQ(read_file("BBS_DIRS.DUP"), report);
    }
}

// The files of the working directory whose names hold the text.
std::vector<std::string> files_named_with(std::string_view text)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename().string().find(text) != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

void write_over_in_place(const std::string& bytes)
{
    // Opening for both reading and writing keeps the file and its length; opening for writing
    // alone would cut it to nothing first, which is a different case of the test below.
    std::fstream table("BBS_DIRS.DBF", std::ios::in | std::ios::out | std::ios::binary);
    table.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Where the run is stopped while the table changes: its standard output takes the first line,
// or the first two, and its next line waits until the file named so has been made or renamed.
struct StopPoint {
    const char* what;
    // Counts the bytes that standard output takes before a write blocks. "Indexing....\n" and
    // "Suspect: ...\n" have 13 each, so 13 lets the first line through and 26 both. A change to
    // either text must be carried over to these numbers.
    std::size_t output_room_bytes;
    std::function<bool(std::string_view name)> reached;
};

// Any name that contains the report's name will do, so the temporary report already counts: the
// run has begun its report but cannot get past its second line.
const StopPoint before_the_scan{"before the scan", 13, [](std::string_view name) {
                                    return name.find("BBS_DIRS.DUP") != std::string_view::npos;
                                }};
// Asks for the exact name, which appears when the finished report takes its final place. The run
// is then held at its third line, with the exports still to come.
const StopPoint before_the_exports{"before the exports", 26,
                                   [](std::string_view name) { return name == "BBS_DIRS.DUP"; }};

// A table cut short, written over or replaced under the run (as an operator's cp over it does)
// ends it with an error line, and no report, export or index stays; it is never ended by
// SIGBUS.
TEST(PairscanProgram, ATableThatChangesUnderTheRunEndsItWithAnErrorLeavingNoReport)
{
    struct Change {
        const char* what;
        std::function<void()> change;
        // A reference to one of the two constants above, which outlive every case.
        const StopPoint& stop;
    };
    const Change changes[] = {
        {"cut to nothing", [] { std::filesystem::resize_file("BBS_DIRS.DBF", 0); },
         before_the_scan},
        {"cut after its header",
         [] { std::filesystem::resize_file("BBS_DIRS.DBF", table_header_bytes); }, before_the_scan},
        {"written over in place",
         [] { write_over_in_place(table_of_names(std::vector<std::string>(4000, "OTHER"))); },
         before_the_scan},
        {"replaced by a copy of itself",
         [] {
             // The copy has the same bytes but is another file, so a run that compared contents
             // alone would miss the change. The rename then swaps it in as one step.
             write_file("BBS_DIRS.NEW", read_file("BBS_DIRS.DBF"));
             std::filesystem::rename("BBS_DIRS.NEW", "BBS_DIRS.DBF");
         },
         before_the_scan},
        {"cut to nothing", [] { std::filesystem::resize_file("BBS_DIRS.DBF", 0); },
         before_the_exports},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(std::string(change.what) + " " + change.stop.what);
        TemporaryDirectory directory;
        write_table_of_pairs(2000);
        // An old time, so that a change within the same clock tick still shows.
        std::filesystem::last_write_time("BBS_DIRS.DBF", std::filesystem::file_time_type{});
        // The watch must exist before the program starts, or an early event could be missed and
        // the wait would not end. It takes both creations, for the temporary report, and renames,
        // for the final one.
        DirectoryWatch watch(".", IN_CREATE | IN_MOVED_TO);
        StartedProgram started = start_pairscan(
            {"PW7", "--csv=dupes.csv"}, {.output_room_bytes = change.stop.output_room_bytes});
        watch.wait_for(change.stop.reached);
        // The table changes while the run is held at its output; finishing it afterwards collects
        // the output and lets it go on to notice the change.
        change.change();
        ProgramRun run = finish_pairscan(started);
        EXPECT_EQ(run.ending_signal, 0);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE((run.output + run.errors)
                      .find("Error 9 - BBS_DIRS.DBF changed while it was read - quitting."),
                  std::string::npos)
            << run.output << run.errors;
        // In the last case the report already stood under its final name when the table changed,
        // so the run has to take back a finished report too.
        EXPECT_TRUE(reports_left().empty());
        EXPECT_TRUE(files_named_with("dupes.csv").empty());
        EXPECT_FALSE(file_exists("iname.fdx"));
    }
}

TEST(PairscanProgram, ARunRemovesTheTemporaryReportThatAKilledRunLeft)
{
    TemporaryDirectory directory;
    write_table_with_one_group();
    // Bears the prefix that the signal test waits for, with an ending unlike that of a live run's
    // file only by chance, so the run must go by the prefix when it cleans up.
    write_file(".BBS_DIRS.DUP.pairscan-Ab3dE9", "half a report");
    ProgramRun run = run_pairscan({"PW7"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(reports_left(), std::vector<std::string>{"BBS_DIRS.DUP"});
}
} // namespace
