/*
 * Runs the whole front end against an in-memory screen and a scripted keyboard, then checks how
 * the run ended, its state, the screen and the files left behind. A test writes listings under
 * bare file names, builds its answers as a key sequence and hands them to FrontEnd::run. The keys
 * must follow the order of the questions, because nothing ties a key to the question it is meant
 * for. Tests that need a size limit or enforced permissions do the run in a forked child or as an
 * unprivileged user, and bring the result back as a file or a string.
 */
#include "common/table_layout.h"
#include "frontend/driver/main_driver.h"
#include "platform/files.h"
#include "tests/driver/stand_in.h"
#include "tests/support/screen_text.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/unprivileged_step.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// A listing in the H layout: eleven header lines with the name on line 3 from column 20.
std::string listing(const std::string& directory_name, int entries, const char* stem = "FILE")
{
    std::string text;
    for (int line = 1; line <= 11; ++line)
        text += (line == 3 ? std::string(19, ' ') + directory_name : "header") + "\r\n";
    for (int entry = 0; entry < entries; ++entry) {
        char line[80];
        // The fixed widths put the size in columns 14 to 21, the date at 24 and the description at
        // 34. A name of more than 12 characters would push all of these to the right; "N3399.ZIP"
        // has 9.
        std::snprintf(line, sizeof line, "%-12s %8d  02-01-93  description %d\r\n",
                      (stem + std::to_string(entry) + ".ZIP").c_str(), 1000 + entry, entry);
        text += line;
    }
    return text;
}

// Joins bytes 4 to 7 of the DBF header, lowest byte first, so 4, 0, 0, 0 gives 4 records. The
// table must hold at least 8 bytes.
std::uint32_t header_count(const std::string& table)
{
    auto byte = [&](int i) {
        // The step through uint8_t keeps a byte of 0x80 or more from being sign-extended and
        // setting the higher bits of the count.
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(table[i]));
    };
    return byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
}

// Empty when the screen shows the text at row and column, else what stands there instead.
std::string text_at(const TextScreen& screen, int row, int column, const std::string& text)
{
    // Reads just as many cells as the expected text has, so whatever follows it on the row goes
    // unnoticed. Add a trailing blank to the text to check that it ends there.
    std::string shown = screen_text(screen, row, column, static_cast<int>(text.size()));
    return shown == text ? "" : shown;
}

// Answers to the questions: DIRxx mode, START, END, header H, the delete answer.
std::vector<KeyCode> dir_range_answers(int start, int end, char delete_answer = 'N')
{
    // A backspace goes before START and before the delete answer to remove what is offered there;
    // END is typed without one. For 3 to 5 the keys are enter, backspace, 3, enter, 5, enter,
    // enter, backspace, N, enter.
    std::vector<KeyCode> keys = {key::enter, key::backspace};
    for (char digit : std::to_string(start))
        keys.push_back(digit);
    keys.push_back(key::enter);
    for (char digit : std::to_string(end))
        keys.push_back(digit);
    keys.insert(keys.end(), {key::enter, key::enter, key::backspace, delete_answer, key::enter});
    return keys;
}

std::vector<KeyCode> names_mode_answers(char delete_answer = 'N')
{
    // The offered mode is erased and replaced by 'n'. No START and END follow, so the next enter
    // already takes the offered header.
    return {key::backspace, 'n', key::enter, key::enter, key::backspace, delete_answer, key::enter};
}

// The answers of a run that takes the dupe finder with its offered options.
std::vector<KeyCode> with_the_finder(std::vector<KeyCode> keys)
{
    keys.insert(keys.end(), {key::enter, key::enter, key::enter});
    return keys;
}

// One run of the front end on an in-memory screen, with its answers typed as asked.
struct FrontEnd {
    RunEnd run(const std::vector<KeyCode>& keys, int start_row = 10)
    {
        // Replaces any keys still waiting from an earlier run, and the screen is blanked, but the
        // state and the clock are not reset here. Tests that compare several runs therefore make a
        // new FrontEnd for the later ones.
        console.keyboard.typed_later.assign(keys.begin(), keys.end());
        fill_with_blanks(screen);
        return run_front_end(console, state, start_row);
    }

    // The rows of the question window, trailing blanks cut.
    std::string window_rows() const
    {
        std::string rows;
        for (int row = 15; row <= 20; ++row) {
            std::string text = screen_text(screen, row, 12, 54);
            // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the row
            // becomes an empty line. The result thus has six line ends whatever is shown.
            rows += text.substr(0, text.find_last_not_of(' ') + 1) + "\n";
        }
        return rows;
    }

    // Must stay declared before the console, which is initialised from it.
    TextScreen screen;
    Console console{screen};
    RunState state;
};

class FrontEndRun : public ::testing::Test {
  protected:
    RunEnd run(const std::vector<KeyCode>& keys, int start_row = 10)
    {
        return front_end.run(keys, start_row);
    }

    // Declared first so that the directory exists before the front end is built and outlasts it.
    // The references below need front_end declared before them for the same reason.
    TemporaryDirectory directory;
    FrontEnd front_end;
    TextScreen& screen = front_end.screen;
    Console& console = front_end.console;
    RunState& state = front_end.state;
};

TEST_F(FrontEndRun, TenRecordsAreTooFewForTheFinder)
{
    write_file("DIR1", listing("Utilities", 10));
    EXPECT_EQ(run(dir_range_answers(1, 1)), RunEnd::normal);
    EXPECT_EQ(state.record_count, 10);
    // An empty table takes 258 bytes: 257 ahead of the records and one after them. Ten records of
    // 81 bytes make it 1068.
    EXPECT_EQ(read_file("BBS_DIRS.DBF").size(), 258u + 81 * 10);
    EXPECT_EQ(text_at(screen, 10, 1, " 10 file descriptions processed to BBS_dirs.dbf."), "");
    EXPECT_EQ(text_at(screen, 11, 1, " 0 dupe groups noted."), "");
    SummaryRows rows = summary_rows(console, state);
    EXPECT_EQ(rows.first_row, 10);
    EXPECT_EQ(rows.last_row, 11);
}

// Without a copy in the directory, the hand-off runs the pairscan beside the program.
TEST_F(FrontEndRun, ElevenRecordsStartTheHandOff)
{
    write_file("DIR1", listing("Utilities", 11));
    EXPECT_EQ(run(with_the_finder(dir_range_answers(1, 1))), RunEnd::normal);
    EXPECT_EQ(state.record_count, 11);
    EXPECT_EQ(state.finder.outcome, FinderOutcome::succeeded);
    EXPECT_EQ(state.group_count, 0);
    // The eleven names all differ, so there are no groups, yet the report file is still written.
    EXPECT_TRUE(file_exists("BBS_DIRS.DUP"));
    EXPECT_EQ(text_at(screen, 10, 1, " 11 file descriptions processed to BBS_dirs.dbf."), "");
    EXPECT_EQ(text_at(screen, 11, 1, " 0 dupe groups noted."), "");
}

TEST_F(FrontEndRun, AMissingListingIsNotedAtTheNextPrintZoneAndTheRunGoesOn)
{
    // The lower-case name must be found for number 3 as well. DIR4 does not exist, so the five
    // records are two from listing 3 and three from listing 5.
    write_file("dir3", listing("Three", 2));
    write_file("DIR5", listing("Five", 3));
    EXPECT_EQ(run(dir_range_answers(3, 5)), RunEnd::normal);
    EXPECT_EQ(state.record_count, 5);
    std::string table = read_file("BBS_DIRS.DBF");
    EXPECT_EQ(table.substr(record_offset(0) + 12, 3), "  3");
    // Record 2 is the first one after the two of listing 3, so it carries the number 5,
    // right-aligned in three characters.
    EXPECT_EQ(table.substr(record_offset(2) + 12, 3), "  5");
}

TEST_F(FrontEndRun, NamesModeWithoutListingsEndsBeforeTheTableIsTouched)
{
    write_file("BBS_DIRS.DBF", "an earlier table");
    // Neither this file nor the table may count as a listing in names mode, or the run would not
    // end for want of listings.
    write_file("pairscan.ovl", "the dupe finder");
    EXPECT_EQ(run(names_mode_answers()), RunEnd::unidentified_error);
    EXPECT_EQ(read_file("BBS_DIRS.DBF"), "an earlier table");
    std::vector<std::string> rows;
    for (int row = 15; row <= 20; ++row)
        rows.push_back(screen_text(screen, row, 12, 34));
    EXPECT_NE(std::find(rows.begin(), rows.end(), "     Unidentified Error...Quitting"),
              rows.end());
    // Three characters and 31 blanks fill the 34 cells read, so the row matches only if nothing
    // follows the number.
    EXPECT_NE(std::find(rows.begin(), rows.end(), std::string(" 9 ") + std::string(31, ' ')),
              rows.end());
}

TEST_F(FrontEndRun, AListingShorterThanItsHeaderLeavesNoTrace)
{
    // Three lines end inside the eleven-line header: no record and no format error come of it, and
    // the one record counted is from DIR2.
    write_file("DIR1", "only\r\nthree\r\nlines\r\n");
    write_file("DIR2", listing("Two", 1));
    EXPECT_EQ(run(dir_range_answers(1, 2)), RunEnd::normal);
    EXPECT_EQ(state.record_count, 1);
    EXPECT_FALSE(state.format_error);
}

TEST_F(FrontEndRun, ANonTextFileRaisesTheFormatErrorAndStays)
{
    write_file("LISTING.TXT", listing("Good", 2));
    write_file("LOGO.BIN", std::string(40000, '\x01'));
    EXPECT_EQ(run(names_mode_answers('Y')), RunEnd::normal);
    EXPECT_TRUE(state.format_error);
    EXPECT_FALSE(file_exists("LISTING.TXT"));
    EXPECT_TRUE(file_exists("LOGO.BIN"));
    EXPECT_EQ(console.speaker.tones_played.size(), 21u + 101 + 26 + 18 + 8 + 500);
    EXPECT_EQ(
        text_at(screen, 12, 1, "Files were encountered which were not of the correct format."), "");
    EXPECT_EQ(text_at(screen, 13, 1,
                      "To process NAMES, this directory must be clear of unrelated files."),
              "");
    SummaryRows rows = summary_rows(console, state);
    EXPECT_EQ(rows.first_row, 10);
    EXPECT_EQ(rows.last_row, 13);
}

TEST_F(FrontEndRun, ACursorOnTheBottomRowPutsTheSummaryOnRows24And25)
{
    write_file("DIR1", listing("Utilities", 1));
    // The summary needs two rows, so starting from row 25 it has to move up by one.
    EXPECT_EQ(run(dir_range_answers(1, 1), 25), RunEnd::normal);
    EXPECT_EQ(text_at(screen, 24, 1, " 1 file descriptions"), "");
    EXPECT_EQ(text_at(screen, 25, 1, " 0 dupe groups noted."), "");
}

TEST_F(FrontEndRun, AKeyEndsTheClosingPauseAndTenPendingKeysAreDropped)
{
    write_file("DIR1", listing("Utilities", 1));
    FrontEnd without_keys;
    without_keys.run(dir_range_answers(1, 1));
    std::vector<KeyCode> keys = dir_range_answers(1, 1);
    // Twelve spare keys: the closing takes ten and two stay in the keyboard. The first run
    // answered N to deleting, so DIR1 is still there for this one, and the clocks differ just by
    // the five-second pause.
    keys.insert(keys.end(), 12, 'x');
    run(keys);
    EXPECT_NEAR(console.clock.elapsed_seconds, without_keys.console.clock.elapsed_seconds - 5,
                1e-9);
    EXPECT_EQ(console.keyboard.typed.size(), 2u);
}

TEST_F(FrontEndRun, TheDeleteAnswerYDeletesEveryFinishedListing)
{
    write_file("DIR1", listing("One", 2));
    write_file("DIR2", listing("Two", 2));
    EXPECT_EQ(run(dir_range_answers(1, 2, 'y')), RunEnd::normal);
    EXPECT_FALSE(file_exists("DIR1"));
    EXPECT_FALSE(file_exists("DIR2"));
    EXPECT_EQ(header_count(read_file("BBS_DIRS.DBF")), 4u);
}

// A disk that fills up while the third listing is converted: the run ends, the table counts
// the whole records on it, and only the listings whose records are in it are gone. The end
// keeps the table and the system's reason to say below the screen.
TEST_F(FrontEndRun, ADiskFullEndKeepsEveryListingWhoseRecordsAreNotInTheTable)
{
    for (int k = 1; k <= 3; ++k)
        write_file("DIR" + std::to_string(k),
                   listing("Area", 400, ("N" + std::to_string(k)).c_str()));
    // The size limit holds for the whole process and, with the hard limit lowered too, could not
    // be raised again by an ordinary user, so a child takes it on.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The listings hold 400 records each, so the third covers records 800 to 1199 and the
        // limit at record 1000 falls in the middle of it.
        rlimit limit{record_offset(1000), record_offset(1000)};
        setrlimit(RLIMIT_FSIZE, &limit);
        // By default a write past the limit raises SIGXFSZ, which would kill the child before the
        // run could end in its own way.
        report_oversized_writes_as_errors();
        RunEnd end = run(dir_range_answers(1, 3, 'Y'));
        // The child's state is lost to the parent, so the reason travels in a file and the run's
        // end in the exit status.
        write_file("reason", state.failure_reason);
        // Leaves without running destructors or the rest of the test program, so the directory
        // stays the parent's to inspect and clean up.
        _exit(static_cast<int>(end));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(RunEnd::disk_full));
    EXPECT_EQ(read_file("reason"), "BBS_DIRS.DBF: File too large");
    std::string table = read_file("BBS_DIRS.DBF");
    // Guards the unsigned subtraction below, which would wrap on a shorter table.
    ASSERT_GE(table.size(), 257u);
    EXPECT_EQ((table.size() - 257) % 81, 0u);
    EXPECT_EQ(header_count(table), (table.size() - 257) / 81);
    EXPECT_FALSE(file_exists("DIR1"));
    EXPECT_FALSE(file_exists("DIR2"));
    EXPECT_TRUE(file_exists("DIR3"));
}

TEST_F(FrontEndRun, RunsThatFindNoListingNeverPushOutTheBackupOfATableWithRecords)
{
    write_file("DIR1", listing("One", 3));
    write_file("DIR2", listing("Two", 4));
    EXPECT_EQ(run(dir_range_answers(1, 2, 'Y')), RunEnd::normal);
    std::string table_with_records = read_file("BBS_DIRS.DBF");
    // The second round is the telling one: by then the current table is the empty one of the first
    // round, and backing that up would lose the seven records.
    for (int later_run = 1; later_run <= 2; ++later_run) {
        FrontEnd without_listings;
        EXPECT_EQ(without_listings.run(dir_range_answers(1, 2)), RunEnd::normal);
        EXPECT_EQ(without_listings.state.record_count, 0);
    }
    EXPECT_EQ(read_file("BBS_DIRS.BAK"), table_with_records);
    EXPECT_EQ(read_file("BBS_DIRS.DBF").size(), 258u);
}

TEST_F(FrontEndRun, AFailedFinderIsReportedInTheSummaryAndTheRunEndsWithStatus1)
{
    struct FinderCase {
        const char* exit_status;
        std::string second_summary_line;
        int run_status;
    };
    const FinderCase cases[] = {
        {"1", "Dupe finder failed - BBS_DIRS.DUP not written.", 1},
        {"0", " 0 dupe groups noted.", 0},
    };
    for (const FinderCase& finder : cases) {
        SCOPED_TRACE(finder.exit_status);
        TemporaryDirectory run_directory;
        write_file("DIR1", listing("Utilities", 11));
        place_stand_in("pairscan.ovl", 0755);
        write_file("stand_in_exit_status", finder.exit_status);
        FrontEnd front;
        RunEnd end = front.run(with_the_finder(dir_range_answers(1, 1)));
        EXPECT_EQ(end, RunEnd::normal);
        EXPECT_EQ(text_at(front.screen, 11, 1, finder.second_summary_line + " "), "");
        // Both cases end as RunEnd::normal; the finder's failure shows only in the exit status,
        // which also looks at the state.
        EXPECT_EQ(exit_status(end, front.state), finder.run_status);
    }
}

// A finder that never started wrote no report: the summary says so, as after a failed one.
TEST_F(FrontEndRun, AFinderRefusedBeforeItStartsIsAFailedFinder)
{
    write_file("DIR1", listing("Utilities", 11));
    place_stand_in("finder", 0755);
    symlink("finder", "pairscan.ovl");
    RunEnd end = run(dir_range_answers(1, 1));
    EXPECT_EQ(end, RunEnd::normal);
    EXPECT_EQ(state.finder.outcome, FinderOutcome::failed);
    EXPECT_EQ(text_at(screen, 11, 1, "Dupe finder failed - BBS_DIRS.DUP not written."), "");
    EXPECT_EQ(exit_status(end, state), 1);
    EXPECT_TRUE(stand_in_run_notes().empty());
}

TEST_F(FrontEndRun, ASignalWhileTheFinderRunsEndsTheRunWithoutTheClosing)
{
    place_stand_in("pairscan.ovl", 0555);
    write_file("stand_in_signals_parent", "");
    // A START of 0 skips the remaining questions and the conversion, so the finder's answers
    // follow directly and no listing is needed.
    std::vector<KeyCode> keys = {key::enter, key::backspace, '0', key::enter};
    EXPECT_EQ(run(with_the_finder(keys)), RunEnd::interrupted);
    EXPECT_EQ(state.finder.interrupting_signal, SIGTERM);
    // Even an interrupted hand-off must leave the copy under its own name with its mode, and no
    // pairscan.exe beside it.
    EXPECT_EQ(permission_bits("pairscan.ovl"), 0555u);
    EXPECT_FALSE(file_exists("pairscan.exe"));
}

TEST(FrontEndFileErrors, AFailedFileOperationSaysWhichFileAndWhy)
{
    struct FileErrorCase {
        const char* what;
        mode_t directory_mode;
        mode_t listing_mode;
        bool needs_another_owner; // the listing's owner is not the one who runs
        std::string outcome;      // the end, the records and the question window's rows
    };
    // After the first line come the six window rows: these two, the row with the file and reason,
    // and three blank ones.
    const std::string unidentified = "end 3, 0 records\n     Unidentified Error...Quitting\n 75\n";
    const FileErrorCase cases[] = {
        {"an unreadable listing", 0777, 0000, false,
         unidentified + "DIR1: Permission denied\n\n\n\n"},
        {"a read-only listing directory", 0555, 0644, false,
         unidentified + "BBS_DIRS.DBF: Permission denied\n\n\n\n"},
        // The message itself is gone with the closing; the run went on to the next listing.
        {"a listing that cannot be deleted", 01777, 0644, true, "end 0, 4 records\n\n\n\n\n\n\n"},
    };
    for (const FileErrorCase& file_error : cases) {
        SCOPED_TRACE(file_error.what);
        // In a directory with the sticky bit (01777) a file's owner may still delete it. The case
        // needs files created by root and a run by someone else.
        if (file_error.needs_another_owner && geteuid() != 0)
            continue;
        TemporaryDirectory directory;
        write_file("DIR1", listing("One", 2));
        write_file("DIR2", listing("Two", 2));
        chmod("DIR1", file_error.listing_mode);
        // Comes after the listings are written, since a 0555 directory would refuse an ordinary
        // user new files.
        chmod(".", file_error.directory_mode);
        // Root passes over permission bits, so the run has to give up that privilege for the cases
        // to fail as expected.
        std::string outcome = as_unprivileged_user([] {
            FrontEnd front;
            RunEnd end = front.run(dir_range_answers(1, 2, 'Y'));
            return "end " + std::to_string(static_cast<int>(end)) + ", " +
                   std::to_string(front.state.record_count) + " records\n" + front.window_rows();
        });
        EXPECT_EQ(outcome, file_error.outcome);
        EXPECT_TRUE(file_exists("DIR1"));
    }
}

} // namespace
