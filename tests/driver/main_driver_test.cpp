#include "common/table_layout.h"
#include "frontend/driver/main_driver.h"
#include "platform/files.h"
#include "tests/support/screen_text.h"
#include "tests/support/temporary_directory.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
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
        std::snprintf(line, sizeof line, "%-12s %8d  02-01-93  description %d\r\n",
                      (stem + std::to_string(entry) + ".ZIP").c_str(), 1000 + entry, entry);
        text += line;
    }
    return text;
}

std::uint32_t header_count(const std::string& table)
{
    auto byte = [&](int i) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(table[i]));
    };
    return byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
}

// Empty when the screen shows the text at row and column, else what stands there instead.
std::string text_at(const TextScreen& screen, int row, int column, const std::string& text)
{
    std::string shown = screen_text(screen, row, column, static_cast<int>(text.size()));
    return shown == text ? "" : shown;
}

// Answers to the questions: DIRxx mode, START, END, header H, the delete answer.
std::vector<KeyCode> dir_range_answers(int start, int end, char delete_answer = 'N')
{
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
    return {key::backspace, 'n', key::enter, key::enter, key::backspace, delete_answer, key::enter};
}

// One run of the front end on an in-memory screen, with its answers typed as asked.
struct FrontEnd {
    RunEnd run(const std::vector<KeyCode>& keys, int start_row = 10)
    {
        console.keyboard.typed_later.assign(keys.begin(), keys.end());
        fill_with_blanks(screen);
        return run_front_end(console, state, start_row);
    }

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
    EXPECT_EQ(read_file("BBS_DIRS.DBF").size(), 258u + 81 * 10);
    EXPECT_EQ(text_at(screen, 10, 1, " 10 file descriptions processed to BBS_dirs.dbf."), "");
    EXPECT_EQ(text_at(screen, 11, 1, " 0 dupe groups noted."), "");
    SummaryRows rows = summary_rows(console, state);
    EXPECT_EQ(rows.first_row, 10);
    EXPECT_EQ(rows.last_row, 11);
}

TEST_F(FrontEndRun, ElevenRecordsStartTheHandOff)
{
    write_file("DIR1", listing("Utilities", 11));
    EXPECT_EQ(run(dir_range_answers(1, 1)), RunEnd::normal);
    EXPECT_EQ(state.record_count, 11);
    EXPECT_EQ(state.group_count, 0);
    EXPECT_EQ(text_at(screen, 10, 1, " 11 file descriptions processed to BBS_dirs.dbf."), "");
}

TEST_F(FrontEndRun, AMissingListingIsNotedAtTheNextPrintZoneAndTheRunGoesOn)
{
    write_file("dir3", listing("Three", 2));
    write_file("DIR5", listing("Five", 3));
    EXPECT_EQ(run(dir_range_answers(3, 5)), RunEnd::normal);
    EXPECT_EQ(state.record_count, 5);
    std::string table = read_file("BBS_DIRS.DBF");
    EXPECT_EQ(table.substr(record_offset(0) + 12, 3), "  3");
    EXPECT_EQ(table.substr(record_offset(2) + 12, 3), "  5");
    EXPECT_EQ(state.directory_names, (std::vector<std::string>{"Three", "", "Five"}));
}

TEST_F(FrontEndRun, NamesModeWithoutListingsEndsBeforeTheTableIsTouched)
{
    write_file("BBS_DIRS.DBF", "an earlier table");
    write_file("pairscan.ovl", "the dupe finder");
    EXPECT_EQ(run(names_mode_answers()), RunEnd::unidentified_error);
    EXPECT_EQ(read_file("BBS_DIRS.DBF"), "an earlier table");
    std::vector<std::string> rows;
    for (int row = 15; row <= 20; ++row)
        rows.push_back(screen_text(screen, row, 12, 34));
    EXPECT_NE(std::find(rows.begin(), rows.end(), "     Unidentified Error...Quitting"),
              rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), std::string(" 9 ") + std::string(31, ' ')),
              rows.end());
}

TEST_F(FrontEndRun, AListingShorterThanItsHeaderLeavesNoTrace)
{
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
// the whole records on it, and only the listings whose records are in it are gone.
TEST_F(FrontEndRun, ADiskFullEndKeepsEveryListingWhoseRecordsAreNotInTheTable)
{
    for (int k = 1; k <= 3; ++k)
        write_file("DIR" + std::to_string(k),
                   listing("Area", 400, ("N" + std::to_string(k)).c_str()));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{record_offset(1000), record_offset(1000)};
        setrlimit(RLIMIT_FSIZE, &limit);
        report_oversized_writes_as_errors();
        _exit(static_cast<int>(run(dir_range_answers(1, 3, 'Y'))));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(RunEnd::disk_full));
    std::string table = read_file("BBS_DIRS.DBF");
    ASSERT_GE(table.size(), 257u);
    EXPECT_EQ((table.size() - 257) % 81, 0u);
    EXPECT_EQ(header_count(table), (table.size() - 257) / 81);
    EXPECT_FALSE(file_exists("DIR1"));
    EXPECT_FALSE(file_exists("DIR2"));
    EXPECT_TRUE(file_exists("DIR3"));
}

} // namespace
