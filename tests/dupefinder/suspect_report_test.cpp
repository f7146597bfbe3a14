/*
 * Checks the bytes of the report BBS_DIRS.DUP, from single columns to its behaviour on a full
 * disk. The helpers follow the order the report needs: create it, write the header, hand over the
 * lines, finish it, and only then read the file. Lines are built in memory first and handed over
 * in pieces of a chosen size, so the same content can meet the report's 1024-byte blocks at
 * different places. Each test works in a temporary directory, because the report's name is fixed.
 */
#include "dupefinder/suspect_report.h"

#include "tests/support/small_disk.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace {
const CalendarDate run_date{1994, 3, 7};

// The directory and the description come padded to 10 and 40 characters, and the fixed columns of
// the suspect line rely on that.
MemberValues typical_values()
{
    MemberValues values;
    values.ext = "ZIP";
    values.dno = 5;
    values.directory = "UPLOADS   ";
    values.size = 7;
    values.filedate = CalendarDate{2005, 3, 7};
    values.description = "A file                                  ";
    return values;
}

// The lines of one group of the given members, all under one name.
std::string group_lines(const std::vector<MemberValues>& members)
{
    std::string lines;
    for (const MemberValues& values : members)
        append_suspect_line(lines, "ALPHA   ", values);
    // A separator closes a group, so no members give no bytes at all, and the report is left with
    // its header and end code.
    if (!members.empty())
        append_separator(lines);
    return lines;
}

// Lines handed to the report in pieces of piece_bytes, the last piece what is left.
void write_in_pieces(SuspectReport& report, std::string_view lines, std::size_t piece_bytes)
{
    // substr shortens the last piece by itself, but remove_prefix must not be given more than is
    // left, hence the minimum. A piece size of 0 would never end the loop.
    for (; !lines.empty(); lines.remove_prefix(std::min(piece_bytes, lines.size())))
        write_report_lines(report, lines.substr(0, piece_bytes));
}

// The report of one group of the given members, its lines handed over in pieces.
std::string report_of(PrinterCodeSet printer_codes, const std::vector<MemberValues>& members,
                      std::size_t piece_bytes = std::string::npos)
{
    std::optional<SuspectReport> report = create_report();
    EXPECT_TRUE(report);
    write_report_header(*report, printer_codes, run_date);
    write_in_pieces(*report, group_lines(members), piece_bytes);
    EXPECT_TRUE(finish_report(*report, printer_codes));
    return read_file("BBS_DIRS.DUP");
}

// The suspect line of one member, as it stands in a report without printer codes.
std::string suspect_line_of(const MemberValues& values)
{
    std::string bytes = report_of(PrinterCodeSet::none, {values});
    // The header ends with a line end and each suspect line has one in front, so the first double
    // line end stands right before the first suspect line; the 4 skips it.
    std::size_t start = bytes.find("\r\n\r\n") + 4;
    return bytes.substr(start, bytes.find("\r\n", start) - start);
}

TEST(SuspectReport, WithoutGroupsHoldsTheHeaderALineEndAndTheEndCode)
{
    TemporaryDirectory directory;
    const std::string title = "Duplicate suspects - generated  03/07/94";
    EXPECT_EQ(report_of(PrinterCodeSet::none, {}), title + "\r\n");
    EXPECT_EQ(report_of(PrinterCodeSet::epson, {}), "\x1BW1" + title + "\x1BW0 \x0F\r\n\x12");
    // The literal is split before the E because E is a hexadecimal digit and would otherwise be
    // read as part of the escape \x1B.
    EXPECT_EQ(report_of(PrinterCodeSet::laserjet, {}), title + "\x1B&l7.27C\x1B(s16.66H\r\n\x1B"
                                                               "E");
}

TEST(SuspectReport, AGroupIsItsLinesAndASeparatorWithNoLineEndAfterTheLast)
{
    TemporaryDirectory directory;
    std::string line = suspect_line_of(typical_values());
    // The line taken from a report without printer codes must reappear unchanged here, as the
    // codes belong to the header and the end.
    std::string bytes = report_of(PrinterCodeSet::laserjet, {typical_values(), typical_values()});
    std::string body = "\r\n\r\n" + line + "\r\n" + line +
                       "\r\n    * * * * *\x1B"
                       "E";
    ASSERT_GE(bytes.size(), body.size());
    EXPECT_EQ(bytes.substr(bytes.size() - body.size()), body);
}

TEST(SuspectReport, TheSuspectLineHasItsFixedColumns)
{
    TemporaryDirectory directory;
    // The widths add up to 89: name 8, dot 1, extension 3, DNO 5, gap 2, directory 10, size 8, gap
    // 2, date 8, gap 2, description 40. The size follows the directory without a gap, so the
    // blanks between them come from padding.
    EXPECT_EQ(suspect_line_of(typical_values()),
              "ALPHA   .ZIP    5  UPLOADS          7  03/07/05  A file"
              "                                  ");
}

TEST(SuspectReport, ValuesStandInTheirColumns)
{
    TemporaryDirectory directory;
    // Columns count from 1. The expected text takes in neighbouring blanks, so that a value
    // shifted by one column or running into the next is noticed.
    struct ColumnCase {
        const char* what;
        void (*change)(MemberValues&);
        int first_column;
        std::string text;
    };
    const ColumnCase cases[] = {
        {"DNO 5", [](MemberValues& v) { v.dno = 5; }, 13, "    5  "},
        {"DNO 123", [](MemberValues& v) { v.dno = 123; }, 13, "  123  "},
        {"DNO -7", [](MemberValues& v) { v.dno = -7; }, 13, "   -7  "},
        {"SIZE 7", [](MemberValues& v) { v.size = 7; }, 28, "         7  "},
        {"seven-digit SIZE", [](MemberValues& v) { v.size = 1234567; }, 28, "   1234567  "},
        {"eight-digit SIZE", [](MemberValues& v) { v.size = 99999999; }, 28, "  99999999  "},
        {"empty date", [](MemberValues& v) { v.filedate.reset(); }, 38, "    /  /    "},
        {"year 2005",
         [](MemberValues& v) {
             v.filedate = CalendarDate{2005, 11, 30};
         },
         38, "  11/30/05  "},
        {"year 2000",
         [](MemberValues& v) {
             v.filedate = CalendarDate{2000, 1, 1};
         },
         38, "  01/01/00  "},
        {"blank EXT", [](MemberValues& v) { v.ext = "   "; }, 8, " .     "},
    };
    for (const ColumnCase& column_case : cases) {
        SCOPED_TRACE(column_case.what);
        MemberValues values = typical_values();
        column_case.change(values);
        std::string line = suspect_line_of(values);
        // Whatever the value, the line keeps its length, which is what holds the later columns in
        // place.
        EXPECT_EQ(line.size(), 89u);
        EXPECT_EQ(line.substr(column_case.first_column - 1, column_case.text.size()),
                  column_case.text);
    }
}

TEST(SuspectReport, ReportsLongerThanItsBufferKeepEveryByteHandedOverInPiecesOfAnySize)
{
    TemporaryDirectory directory;
    std::string line = suspect_line_of(typical_values());
    std::vector<MemberValues> members(40, typical_values());
    std::string expected = "Duplicate suspects - generated  03/07/94\r\n";
    for (std::size_t member = 0; member < members.size(); ++member)
        expected += "\r\n" + line;
    expected += "\r\n    * * * * *";
    // The sizes are chosen around the blocks: 91 is a suspect line with its line end, and 982 is
    // what the 42 bytes of title and line end leave of the first 1024. Then come one byte less
    // than a block, a whole one, one byte more, two blocks, a size between blocks, and everything
    // at once.
    for (std::size_t piece_bytes :
         {std::size_t{1}, std::size_t{91}, std::size_t{982}, std::size_t{1023}, std::size_t{1024},
          std::size_t{1025}, std::size_t{2048}, std::size_t{3000}, std::string::npos}) {
        SCOPED_TRACE(piece_bytes);
        EXPECT_EQ(report_of(PrinterCodeSet::none, members, piece_bytes), expected);
    }
}

// On a disk of limit_bytes a file: 0 when the report fails at the block that holds the
// limit's byte, whichever write fails, and leaves no report behind.
int fail_at_the_block_of_the_limit(rlim_t limit_bytes, std::size_t piece_bytes)
{
    // Without this a write past the limit would end the process by a signal, and the report would
    // have no error to handle.
    report_oversized_writes_as_errors();
    std::optional<SuspectReport> report = create_report();
    write_report_header(*report, PrinterCodeSet::none, run_date);
    // A hundred lines of 91 bytes make 9100 bytes, well past the largest limit used, so the
    // failure comes before the lines run out.
    write_in_pieces(*report, group_lines(std::vector<MemberValues>(100, typical_values())),
                    piece_bytes);
    // The limit is also the offset of the first byte that does not fit. For 5000 the block is 5000
    // / 1024 = 4, counted from 0, and its last byte is 5 * 1024 - 1 = 5119; for 4096, right at a
    // block's start, it is 5119 as well.
    std::uint64_t failed_block_last_byte = (limit_bytes / 1024 + 1) * 1024 - 1;
    // The checks run in a child process, so each answers with a number of its own that reaches the
    // test as the exit code.
    if (failed_block_end(*report) != failed_block_last_byte)
        return 1;
    if (finish_report(*report, PrinterCodeSet::none))
        return 2;
    return std::filesystem::is_empty(".") ? 0 : 3;
}

TEST(SuspectReport, AFullDiskFailsTheBlockThatHoldsItsLimit)
{
    struct FullDiskCase {
        rlim_t limit_bytes;
        std::size_t piece_bytes;
    };
    const FullDiskCase cases[] = {
        {1024, 2000}, // the buffer's block is the one that fails
        {4096, 91},   // at a block's start, every block from the buffer
        {5000, 91},   // inside a block
        {5000, 3000}, // inside a block written straight from the lines
        {4096, 9100}, // at a block's start among blocks written straight from the lines
    };
    for (const FullDiskCase& full_disk : cases) {
        SCOPED_TRACE(testing::Message() << full_disk.limit_bytes << " " << full_disk.piece_bytes);
        // Each case needs a fresh, empty directory, because the child takes any file found at the
        // end for a report left behind.
        TemporaryDirectory directory;
        EXPECT_EQ(exit_code_on_a_small_disk(full_disk.limit_bytes,
                                            [&] {
                                                return fail_at_the_block_of_the_limit(
                                                    full_disk.limit_bytes, full_disk.piece_bytes);
                                            }),
                  0);
    }
}

TEST(SuspectReport, AReportThatCannotBeCreatedGivesNothing)
{
    TemporaryDirectory directory;
    // A directory under the report's name keeps the file from being opened for writing even for a
    // user whom permissions would not stop.
    ASSERT_EQ(mkdir("BBS_DIRS.DUP", 0755), 0);
    EXPECT_FALSE(create_report());
}
} // namespace
