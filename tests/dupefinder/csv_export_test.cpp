/*
 * Checks the exact text of the CSV export. Records go through a real table file into a BoundTable,
 * groups are given as record numbers, and csv_of returns what write_csv_export produced.
 */
#include "dupefinder/csv_export.h"

#include "tests/dupefinder/dupe_groups_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

namespace {
const std::string header_row =
    "group,name,ext,area_number,area_name,size,date,description,keep\r\n";

std::string csv_of(const BoundTable& table, const DupeGroups& groups, KeepRule keep_rule)
{
    // The sink is given no file here, so the whole text can be read from pending once it is
    // finished.
    ExportSink sink;
    write_csv_export(sink, {table, groups, keep_rule});
    EXPECT_TRUE(finish_sink(sink));
    return sink.pending;
}

TEST(CsvExport, AHeaderRowThenOneRowASuspectInReportOrderEndedByCrLf)
{
    TemporaryDirectory directory;
    BoundTable table = bound_table_of(two_groups_in_two_areas());
    // The size N/A and the date 19940231, which no calendar has, become empty fields. A record
    // without a valid date loses to a dated one, so ALPHA.ZIP is kept under newest.
    EXPECT_EQ(csv_of(table, groups_of({{0, 1}, {2, 3}}), KeepRule::newest),
              header_row + "1,ALPHA,ZIP,1,UPLOADS,1024,1993-12-31,A file,1\r\n"
                           "1,ALPHA,ARJ,12,GAMES,512,,\"Same, \"\"better\"\"\",0\r\n"
                           "2,BETA,ZIP,1,UPLOADS,,1994-01-05,Beta,1\r\n"
                           "2,BETA,ZIP,12,GAMES,300,1994-01-04,Beta too,0\r\n");
    // Rows follow the order of the members, here 3 before 1, and the kept one need not come first:
    // 512 is larger than 300.
    EXPECT_EQ(csv_of(table, groups_of({{3, 1}}), KeepRule::largest),
              header_row + "1,BETA,ZIP,12,GAMES,300,1994-01-04,Beta too,0\r\n"
                           "1,ALPHA,ARJ,12,GAMES,512,,\"Same, \"\"better\"\"\",1\r\n");
}

// The table has four records, but records outside a group get no row.
TEST(CsvExport, WithoutGroupsHoldsTheHeaderRowAlone)
{
    TemporaryDirectory directory;
    BoundTable table = bound_table_of(two_groups_in_two_areas());
    EXPECT_EQ(csv_of(table, DupeGroups{}, KeepRule::newest), header_row);
}

// Bytes turn into their glyphs first, then a leading formula character gets its apostrophe, and
// quoting comes last. So =A("b",c) has the apostrophe inside the quotes, and only the first
// character counts: " =b" stays as it is.
TEST(CsvExport, TextsAreUtf8QuotedWhenTheyHoldACommaOrAQuoteAndNeverAFormula)
{
    TemporaryDirectory directory;
    struct Case {
        std::string stored;
        std::string field;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"caf\x82 \xc9\xcd\xbb", "caf\u00e9 \u2554\u2550\u2557"},
        {"a\rb\nc", "a\u266ab\u25d9c"}, // control bytes show as their glyphs
        {"esc\x1b[2J", "esc\u2190[2J"},
        {"  leading", "  leading"},
        // A spreadsheet would run these: a leading ' shows them as text.
        {"=1+1", "'=1+1"},
        {"=A(\"b\",c)", "\"'=A(\"\"b\"\",c)\""},
        {"+1", "'+1"},
        {"-=[ x ]=-", "'-=[ x ]=-"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "\u25cbx"}, // a tab byte shows as its glyph, which is no formula
        {"a=b", "a=b"},
        {" =b", " =b"},
        {"'=b", "'=b"},
    };
    // Each text at most 10 characters, so that the area name holds it whole.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The same text goes into the area name and the description, so one row checks both
        // fields; the other columns come from the defaults of TestRecord.
        BoundTable table =
            bound_table_of({{.filename = "A", .directory = c.stored, .description = c.stored}});
        EXPECT_EQ(csv_of(table, groups_of({{0}}), KeepRule::newest),
                  header_row + "1,A,ZIP,1," + c.field + ",1024,1993-12-31," + c.field + ",1\r\n");
    }
}
} // namespace
