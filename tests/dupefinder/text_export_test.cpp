/*
 * Checks the text export of duplicate suspects against exact text and against the report written
 * for the same groups. text_of builds the export in memory and returns what is pending in the
 * sink, while report_of goes through the report's steps in order and reads the file back. Each
 * test makes its temporary directory before its table, so the directory outlives the table.
 */
#include "dupefinder/text_export.h"

#include "dupefinder/suspect_report.h"
#include "tests/dupefinder/dupe_groups_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

namespace {
const CalendarDate run_date{1994, 3, 7};

// A sink that fails to finish marks the test as failed but still returns its text, so the
// comparison is shown as well.
std::string text_of(const BoundTable& table, const DupeGroups& groups, KeepRule keep_rule)
{
    ExportSink sink;
    write_text_export(sink, {table, groups, keep_rule}, run_date);
    EXPECT_TRUE(finish_sink(sink));
    return sink.pending;
}

// A suspect line as it stands in the report: 89 columns, blank-filled.
std::string report_line(std::string text)
{
    text.resize(89, ' ');
    return text + "\n";
}

TEST(TextExport, TheReportsLinesThenTheTotalsAndTheAreaTable)
{
    TemporaryDirectory directory;
    BoundTable table = bound_table_of(two_groups_in_two_areas());
    // The newest copy is kept: of 1024 bytes from 12/31/93 and 512 without a date the 512 can go,
    // and of 0 bytes from 01/05/94 and 300 from 01/04/94 the 300. That makes 812, all of it in
    // GAMES, so UPLOADS shows two copies and 0 bytes.
    EXPECT_EQ(text_of(table, groups_of({{0, 1}, {2, 3}}), KeepRule::newest),
              "Duplicate suspects - generated  03/07/94\n"
              "\n" +
                  report_line("ALPHA   .ZIP    1  UPLOADS       1024  12/31/93  A file") +
                  report_line("ALPHA   .ARJ   12  GAMES          512    /  /    Same, \"better\"") +
                  "    * * * * *\n" +
                  report_line("BETA    .ZIP    1  UPLOADS          0  01/05/94  Beta") +
                  report_line("BETA    .ZIP   12  GAMES          300  01/04/94  Beta too") +
                  "    * * * * *\n"
                  "\n"
                  "Groups: 2\n"
                  "Copies in dupe groups: 4\n"
                  "Reclaimable bytes: 812\n"
                  "\n"
                  "  Area  Name          Copies  Reclaimable bytes\n"
                  "     1  UPLOADS            2                  0\n"
                  "    12  GAMES              2                812\n");
}

TEST(TextExport, WithoutGroupsTheTitleAndZeroTotals)
{
    TemporaryDirectory directory;
    BoundTable table = bound_table_of(two_groups_in_two_areas());
    // Without groups there are neither suspect lines nor separators, and the area table keeps its
    // heading but has no rows.
    EXPECT_EQ(text_of(table, DupeGroups{}, KeepRule::newest),
              "Duplicate suspects - generated  03/07/94\n"
              "\n"
              "Groups: 0\n"
              "Copies in dupe groups: 0\n"
              "Reclaimable bytes: 0\n"
              "\n"
              "  Area  Name          Copies  Reclaimable bytes\n");
}

// The report of the groups as the report writer makes it, without printer codes.
std::string report_of(const BoundTable& table, const DupeGroups& groups)
{
    std::optional<SuspectReport> report = create_report();
    EXPECT_TRUE(report);
    write_report_header(*report, PrinterCodeSet::none, run_date);
    std::string lines;
    for (std::size_t group = 0; group < group_count(groups); ++group) {
        for (std::uint32_t record : group_members(groups, group))
            append_suspect_line(lines, field_text(table, record, DirectoryField::filename),
                                record_member_values(table, record));
        append_separator(lines);
    }
    write_report_lines(*report, lines);
    EXPECT_TRUE(finish_report(*report, PrinterCodeSet::none));
    return read_file(std::string(report_file_name));
}

std::string with_lf_line_ends(const std::string& crlf_text)
{
    std::string text;
    for (char character : crlf_text)
        if (character != '\r')
            text += character;
    return text;
}

TEST(TextExport, BeginsWithTheReportsBytesWithLfLineEndsAndTheLastLineEnded)
{
    TemporaryDirectory directory;
    BoundTable table = bound_table_of(two_groups_in_two_areas());
    DupeGroups groups = groups_of({{1, 3}, {2, 0}});
    // The report file has no line end after its last line, but the export goes on with the totals,
    // so one is added here.
    std::string report = with_lf_line_ends(report_of(table, groups)) + "\n";
    std::string text = text_of(table, groups, KeepRule::largest);
    // substr throws when its start lies past the end, so a text that is too short stops the test
    // here.
    ASSERT_GE(text.size(), report.size());
    EXPECT_EQ(text.substr(0, report.size()), report);
    EXPECT_EQ(text.substr(report.size(), 10), "\nGroups: 2");
}

TEST(TextExport, PcCharactersBecomeUtf8AndAreaNamesStayTenColumnsWide)
{
    TemporaryDirectory directory;
    // The strings are split after \x80 because a hex escape takes in every hex digit that follows,
    // and the A or a would become part of it.
    BoundTable table = bound_table_of({
        {.filename = "\x80"
                     "A",
         .dno = "-32",
         .directory = "\x80"
                      "a va",
         .size = "      10",
         .description = "\xc9\xcd\xbb"},
        {.filename = "\x80"
                     "A",
         .dno = "-32",
         .directory = "\x80"
                      "a va",
         .size = "      20"},
    });
    std::string text = text_of(table, groups_of({{0, 1}}), KeepRule::largest);
    EXPECT_NE(text.find("\n\u00c7A      .ZIP  -32  \u00c7a va      "), std::string::npos);
    EXPECT_NE(text.find("  \u2554\u2550\u2557    "), std::string::npos);
    // The ten columns count characters, not bytes: "Ça va" has five and gets five blanks, though Ç
    // takes two bytes in UTF-8. The copies are right-aligned in 8 columns and the bytes in 17,
    // each after two blanks. Keeping the copy of 20 bytes leaves 10 to reclaim.
    std::string area_row = "   -32  \u00c7a va     " + std::string(2 + 7, ' ') + "2" +
                           std::string(2 + 15, ' ') + "10\n";
    EXPECT_NE(text.find("\n" + area_row), std::string::npos);
}
} // namespace
