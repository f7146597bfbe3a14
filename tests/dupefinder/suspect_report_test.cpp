#include "dupefinder/suspect_report.h"

#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
const CalendarDate run_date{1994, 3, 7};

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

// The report of one group of the given members, all under one name.
std::string report_of(PrinterCodeSet printer_codes, const std::vector<MemberValues>& members)
{
    std::optional<SuspectReport> report = create_report();
    EXPECT_TRUE(report);
    write_report_header(*report, printer_codes, run_date);
    for (const MemberValues& values : members)
        write_suspect_line(*report, "ALPHA   ", values);
    if (!members.empty())
        write_separator(*report);
    EXPECT_TRUE(finish_report(*report, printer_codes));
    return read_file("BBS_DIRS.DUP");
}

// The suspect line of one member, as it stands in a report without printer codes.
std::string suspect_line_of(const MemberValues& values)
{
    std::string bytes = report_of(PrinterCodeSet::none, {values});
    std::size_t start = bytes.find("\r\n\r\n") + 4;
    return bytes.substr(start, bytes.find("\r\n", start) - start);
}

TEST(SuspectReport, WithoutGroupsHoldsTheHeaderALineEndAndTheEndCode)
{
    TemporaryDirectory directory;
    const std::string title = "Duplicate suspects - generated  03/07/94";
    EXPECT_EQ(report_of(PrinterCodeSet::none, {}), title + "\r\n");
    EXPECT_EQ(report_of(PrinterCodeSet::epson, {}), "\x1BW1" + title + "\x1BW0 \x0F\r\n\x12");
    EXPECT_EQ(report_of(PrinterCodeSet::laserjet, {}), title + "\x1B&l7.27C\x1B(s16.66H\r\n\x1B"
                                                               "E");
}

TEST(SuspectReport, AGroupIsItsLinesAndASeparatorWithNoLineEndAfterTheLast)
{
    TemporaryDirectory directory;
    std::string line = suspect_line_of(typical_values());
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
    EXPECT_EQ(suspect_line_of(typical_values()),
              "ALPHA   .ZIP    5  UPLOADS          7  03/07/05  A file"
              "                                  ");
}

TEST(SuspectReport, ValuesStandInTheirColumns)
{
    TemporaryDirectory directory;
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
        EXPECT_EQ(line.size(), 89u);
        EXPECT_EQ(line.substr(column_case.first_column - 1, column_case.text.size()),
                  column_case.text);
    }
}

TEST(SuspectReport, ReportsLongerThanItsBufferKeepEveryByte)
{
    TemporaryDirectory directory;
    std::string line = suspect_line_of(typical_values());
    std::vector<MemberValues> members(40, typical_values());
    std::string bytes = report_of(PrinterCodeSet::none, members);
    std::string expected = "Duplicate suspects - generated  03/07/94\r\n";
    for (std::size_t member = 0; member < members.size(); ++member)
        expected += "\r\n" + line;
    expected += "\r\n    * * * * *";
    EXPECT_EQ(bytes, expected);
}

TEST(SuspectReport, AReportThatCannotBeCreatedGivesNothing)
{
    TemporaryDirectory directory;
    ASSERT_EQ(mkdir("BBS_DIRS.DUP", 0755), 0);
    EXPECT_FALSE(create_report());
}
} // namespace
