// One listing converted into a new table while the main driver's display shows it in the
// question window of an in-memory screen.
#include "frontend/driver/conversion_display.h"

#include "frontend/listings/table_writer.h"
#include "frontend/run_error.h"
#include "frontend/ui/text_window.h"
#include "tests/listings/listing_fixture.h"
#include "tests/support/screen_text.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Everything one conversion needs, in an order that matters. The temporary directory comes first,
// so that the table is created inside it; the screen comes before the console that refers to it,
// and the console before the display. Members are destroyed in the reverse order, so nothing
// outlives what it refers to.
struct Conversion {
    TemporaryDirectory directory;
    TextScreen screen;
    Console console{screen};
    TableWriter writer = create_table();
    ConversionDisplay display{console};
    ListingResult result;
    CurrentDirectory current; // the directory shown last: the header's, then each section's

    Conversion()
    {
        set_question_window(console);
    }

    // Converts the listing from its header on; the error number that ended it, or 0.
    int convert(const std::string& bytes, NamingMode naming_mode = NamingMode::dir_numbers,
                int entry_number = 1)
    {
        write_file("dir1", bytes);
        ProgressSink shown = display_sink(display).progress;
        // The display's callbacks stay in shown, and progress is a copy whose callbacks are partly
        // replaced. Each replacement notes the directory and then calls the display through shown;
        // calling through progress would make it call itself without end.
        ProgressSink progress = shown;
        progress.header_read = [&](const CurrentDirectory& header, std::uint32_t size_bytes) {
            current = header;
            shown.header_read(header, size_bytes);
        };
        progress.section_started = [&](const CurrentDirectory& section) {
            current = section;
            shown.section_started(section);
        };
        // Records go straight into the table as they are read, so those before an error are
        // already there when the conversion stops.
        RecordSink append = [this](const DirectoryRecord& record) {
            append_record(writer, record);
        };
        result =
            convert_listing({"dir1", entry_number}, naming_mode, channel1_layout, append, progress);
        return result.error ? result.error->number : 0;
    }

    // The table has to be finished before its bytes are read back. The result has 257 bytes of
    // header, 81 for each record and one closing byte, hence the 258 + 81 * n in the size checks.
    // Call it after the last conversion.
    std::string table()
    {
        finish_table(writer);
        return read_file("BBS_DIRS.DBF");
    }

    // Turns window positions, counted from 1, into screen positions: row 1, column 1 is screen row
    // 15, column 12. The default count of 54 is the full width of the window.
    std::string window_text(int row, int column = 1, int count = 54)
    {
        return screen_text(screen, 14 + row, 11 + column, count);
    }
};

// Counts records from 0: record 1 begins at byte 257 + 81 = 338.
std::string record_at(const std::string& table, int record_number)
{
    return table.substr(257 + 81 * static_cast<std::size_t>(record_number), 81);
}

// A whole listing as lines: the header for the directory name, then the given lines.
Lines listing_lines(const std::string& directory_name, const Lines& entries)
{
    Lines lines = channel1_header(directory_name);
    lines.insert(lines.end(), entries.begin(), entries.end());
    return lines;
}

// A listing of exactly size bytes: its header, then continuation lines, which are skipped.
std::string listing_of_size(const std::string& directory_name, std::size_t size)
{
    // The size must be at least that of the header, which is never cut. Whole continuation lines
    // of 100 bytes are added while they fit. A remaining gap of 37 bytes, say, becomes a space and
    // 36 letters without a line end. The leading space makes the filler a continuation line, so no
    // record comes of it.
    std::string bytes = listing_text(channel1_header(directory_name));
    std::string continuation = " " + std::string(97, 'x') + "\r\n";
    while (bytes.size() + continuation.size() <= size)
        bytes += continuation;
    if (bytes.size() < size)
        bytes += " " + std::string(size - bytes.size() - 1, 'x');
    return bytes;
}

} // namespace

TEST(ConversionDisplay, ShowsTheProgressLineWithTheSizeInKilobytes)
{
    struct Case {
        std::size_t listing_bytes;
        std::string size_figure;
    };
    // Kilobytes are whole ones, rounded down: 1536 bytes show as 1 and 1023 as 0. Any size shows
    // at least one digit.
    const Case cases[] = {{1536, " 1 k"}, {1023, " 0 k"}, {1024 * 2047, " 2047 k"}};
    for (const Case& test : cases) {
        Conversion conversion;
        std::string bytes = listing_of_size("Utilities and Tools", test.listing_bytes);
        EXPECT_EQ(conversion.convert(bytes, NamingMode::dir_numbers, 42), 0);
        std::string expected = " 42 Utilities and Tools";
        // The size figure begins in window column 35 whatever the length of the name, so the text
        // before it is padded to 34 columns.
        expected.resize(34, ' ');
        EXPECT_EQ(conversion.window_text(1, 1, 34 + test.size_figure.size()),
                  expected + test.size_figure);
        // Screen columns 12 and 45 are the first and last of the 34 before the size figure, and
        // column 46 is where the figure begins and the colours change.
        EXPECT_EQ(attribute_at(conversion.screen, 15, 12), attribute_of(15, 4));
        EXPECT_EQ(attribute_at(conversion.screen, 15, 45), attribute_of(15, 4));
        EXPECT_EQ(attribute_at(conversion.screen, 15, 46), attribute_of(1, 7));
        EXPECT_EQ(current_attribute(conversion.console), attribute_of(14, 4));
        EXPECT_EQ(conversion.display.progress_row, 1);
        EXPECT_EQ(window_row(conversion.console), 1); // no line end
        EXPECT_EQ(conversion.writer.record_count, 0);
    }
}

TEST(ConversionDisplay, TheProgressLineStandsWhereTheCursorIs)
{
    Conversion conversion;
    // The display has no fixed row: it takes the cursor's row when the header arrives and keeps it
    // in progress_row for later marks.
    locate(conversion.console, 4, 1);
    conversion.convert(listing_text(channel1_header("Games")));
    EXPECT_EQ(conversion.display.progress_row, 4);
    EXPECT_EQ(conversion.window_text(4, 35, 4), " 0 k");
}

TEST(ConversionDisplay, AppendsARecordForEveryEntryLine)
{
    Conversion conversion;
    // Six lines give three records. The indented line, the box-drawing line and the row of 0xC4
    // bytes are skipped, but the row of plain hyphens is taken for an entry, its hyphens filling
    // the name, size and date.
    Lines entries = {
        entry_line("PKZ204G.EXE", "202574", "02-01-93", "PKWARE compression utility"),
        "                                 continued description",
        "\xB3 a box-drawing line",
        "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4",
        "-------------------------------------------",
        entry_line("README", "812", "12-31-93", "Read me first"),
    };
    EXPECT_EQ(conversion.convert(listing_text(listing_lines("Utilities and Tools", entries))), 0);
    std::string table = conversion.table();
    ASSERT_EQ(table.size(), 258u + 3 * 81);
    // After one leading byte come the name (8), extension (3), directory number (3), directory
    // name (10), size (8), date (8) and description (40), 81 in all. "Utilities and Tools" is
    // therefore cut to ten characters, and 02-01-93 is stored as 19930201.
    EXPECT_EQ(record_at(table, 0), " PKZ204G EXE  1Utilities   20257419930201"
                                   "PKWARE compression utility              ");
    EXPECT_EQ(record_at(table, 1).substr(0, 41), " --------     1Utilities --------19------");
    EXPECT_EQ(record_at(table, 2).substr(0, 41), " README       1Utilities      81219931231");
    EXPECT_EQ(conversion.result.malformed_records, 0);
    EXPECT_EQ(conversion.window_text(1).find("Errors"), std::string::npos);
}

// With numbered listings an empty line does not start a section. It is counted as malformed but
// still appended, and the conversion goes on to the entry after it, so three records result.
TEST(ConversionDisplay, AMalformedRecordShowsErrorsOnTheProgressRow)
{
    Conversion conversion;
    Lines entries = {entry_line("FIRST.ZIP", "10", "01-01-93", "fine"), "",
                     entry_line("GOOD.ZIP", "10", "01-01-93", "fine")};
    EXPECT_EQ(conversion.convert(listing_text(listing_lines("Games", entries))), 0);
    EXPECT_EQ(conversion.result.malformed_records, 1);
    EXPECT_EQ(conversion.window_text(1, 20, 6), "Errors");
    EXPECT_EQ(screen_text(conversion.screen, 15, 31, 6), "Errors");
    // This fixture does not blank its screen, so cells nothing has written to still hold zero
    // bytes. Spaces here would mean that something was written to the row.
    EXPECT_EQ(conversion.window_text(2), std::string(54, '\0'));
    std::string table = conversion.table();
    ASSERT_EQ(table.size(), 258u + 3 * 81);
    // The record of an empty line carries only the directory number and name, with "19" right
    // behind them, and is filled up with spaces.
    EXPECT_EQ(record_at(table, 1), "              1Games     19" + std::string(54, ' '));
}

TEST(ConversionDisplay, InTheOneFileModeAnEmptyLineStartsASection)
{
    Lines lines = listing_lines("Utilities", {entry_line("ONE.ZIP", "1", "01-01-93", "one")});
    Lines second = channel1_header("Games");
    second[0] = ""; // the empty line between the sections is line 1 of the next
    lines.insert(lines.end(), second.begin(), second.end());
    lines.push_back(entry_line("TWO.ZIP", "2", "01-01-93", "two"));
    Conversion conversion;
    EXPECT_EQ(conversion.convert(listing_text(lines), NamingMode::one_file), 0);
    EXPECT_EQ(conversion.current, (CurrentDirectory{"Games", 1}));
    // The new section is written over the old one on the same row. "Utilities" is longer than
    // "Games", so the padding checks that none of the old name is left, while the size figure of
    // the listing stays.
    std::string expected = " 1 Games";
    expected.resize(30, ' ');
    EXPECT_EQ(conversion.window_text(1, 1, 30), expected);
    EXPECT_EQ(conversion.window_text(1, 35, 4), " 0 k");
    EXPECT_EQ(conversion.display.progress_row, 1);
    EXPECT_EQ(window_row(conversion.console), 2);
    std::string table = conversion.table();
    ASSERT_EQ(table.size(), 258u + 2 * 81);
    EXPECT_EQ(record_at(table, 0).substr(0, 25), " ONE     ZIP  1Utilities ");
    EXPECT_EQ(record_at(table, 1).substr(0, 25), " TWO     ZIP  1Games     ");
}

// What follows the empty line decides: a line that begins with a space means no new section. The
// empty line makes no record either, unlike with numbered listings.
TEST(ConversionDisplay, InTheOneFileModeAnEmptyLineBeforeASpaceStartsNoSection)
{
    Lines lines = listing_lines(
        "Utilities", {"", " a continuation line", entry_line("TWO.ZIP", "2", "01-01-93", "two")});
    Conversion conversion;
    EXPECT_EQ(conversion.convert(listing_text(lines), NamingMode::one_file), 0);
    EXPECT_EQ(conversion.current, (CurrentDirectory{"Utilities", 1}));
    EXPECT_EQ(window_row(conversion.console), 1);
    std::string table = conversion.table();
    ASSERT_EQ(table.size(), 258u + 81);
    EXPECT_EQ(record_at(table, 0).substr(0, 25), " TWO     ZIP  1Utilities ");
}

// In the first listing the empty line is the last, so looking at the line after it runs past the
// end of the file. In the second, a line of 40000 characters is too long to read. The table can
// still be finished after such an error and keeps the one record read before it.
TEST(ConversionDisplay, RecordsBeforeAReadErrorStayInTheTable)
{
    Lines lines = listing_lines("Utilities", {entry_line("ONE.ZIP", "1", "01-01-93", "one"), ""});
    Conversion conversion;
    EXPECT_EQ(conversion.convert(listing_text(lines), NamingMode::one_file),
              error_number::input_past_end);
    EXPECT_EQ(conversion.display.progress_row, 1);
    Conversion overlong;
    EXPECT_EQ(overlong.convert(listing_text(
                  listing_lines("Utilities", {entry_line("ONE.ZIP", "1", "01-01-93", "one"),
                                              std::string(40000, 'x')}))),
              error_number::string_too_long);
    EXPECT_EQ(overlong.table().size(), 258u + 81);
}

// The widest progress line: a three-digit number, a name of 25 characters and the largest
// size; with its marks it stays on its row of the window, and "FINISHED" ends the row.
TEST(ConversionDisplay, TheWidestProgressLineAndItsMarksStayOnTheirRow)
{
    TextScreen screen;
    // Attribute 0 marks every cell as untouched, so the loop at the end can find any cell the
    // display has written to.
    fill_with_blanks(screen, 0x00);
    Console console{screen};
    set_question_window(console);
    ConversionDisplay display{console};
    ListingLoopSink sink = display_sink(display);
    std::string name(25, 'N');

    // Calls the sink directly, in the order a conversion would, because the largest size could
    // hardly be had from a real file. It shows as " 4194303 k", ten columns from column 35.
    sink.progress.header_read({name, 999}, 0xFFFFFFFF);
    sink.progress.malformed_record();
    sink.listing_finished({"dir999", 999});

    // The number and the name take 30 columns. "Errors" covers window columns 20 to 25, index 19
    // in the string, and so overwrites part of the name. "FINISHED" with its padding takes 14
    // columns from column 35 and so wipes out the size figure.
    std::string expected = " 999 " + name;
    expected.replace(19, 6, "Errors");
    expected.resize(34, ' ');
    EXPECT_EQ(screen_text(screen, 15, 12, 54), expected + "FINISHED      " + std::string(6, ' '));
    EXPECT_EQ(window_row(console), 2);
    EXPECT_EQ(window_column(console), 1);
    for (int row = 1; row <= screen_rows; ++row) {
        for (int column = 1; column <= screen_columns; ++column) {
            // Columns 12 to 65 are the 54 columns of the window; outside them even a changed
            // attribute counts as a stray write.
            bool on_the_progress_row = row == 15 && column >= 12 && column <= 65;
            EXPECT_TRUE(on_the_progress_row || attribute_at(screen, row, column) == 0)
                << row << ", " << column;
        }
    }
}
