/*
 * Checks how one record of a bound table becomes the typed values of a DupeMember, and how the
 * size field alone is judged by read_size_bytes. The member tests write a table into a temporary
 * directory, bind it and read one record by number, so the directory has to exist before the table
 * does.
 */
#include "dupefinder/dupe_member.h"

#include "tests/dupefinder/dupe_groups_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

namespace {
TEST(DupeMember, SizeIsACountOfBytesOnlyWhenTheFieldHoldsDigitsAlone)
{
    struct Case {
        std::string_view field;
        std::optional<std::uint32_t> size;
    };
    // Blanks around the digits are accepted, blanks between them are not, so "  1024  " gives 1024
    // and "  12 34 " gives nothing. A blank field has no size, which differs from the size 0 of "
    // 0".
    const Case cases[] = {
        {"    1024", 1024},         {"1024    ", 1024},
        {"  1024  ", 1024},         {"       0", 0},
        {"99999999", 99999999},     {"        ", std::nullopt},
        {"", std::nullopt},         {"      -5", std::nullopt},
        {"      +5", std::nullopt}, {"   1,024", std::nullopt},
        {"  12 34 ", std::nullopt}, {"   12abc", std::nullopt},
        {"     N/A", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read_size_bytes(c.field), c.size) << '"' << c.field << '"';
}

TEST(DupeMember, TextsLoseTheirTrailingBlanksOnlyAndValuesAreReadAsTheReportReadsThem)
{
    TemporaryDirectory directory;
    // The record read is the second one, so a reader that ignored the record number would return
    // OTHER.
    BoundTable table = bound_table_of({
        {"OTHER"},
        {.filename = " A B",
         .ext = "Z",
         .dno = " 12",
         .directory = " NEW  ONE",
         .size = "     512",
         .filedate = "19960229",
         .description = "  Two  words"},
    });
    DupeMember member = read_dupe_member(table, 1);
    EXPECT_EQ(member.name, " A B");
    EXPECT_EQ(member.ext, "Z");
    EXPECT_EQ(member.area_number, 12);
    EXPECT_EQ(member.area_name, " NEW  ONE");
    EXPECT_EQ(member.size_bytes, 512u);
    // The date is dereferenced below, so the test has to stop here if there is none. 29 February
    // is a real date only because 1996 is a leap year.
    ASSERT_TRUE(member.date);
    EXPECT_EQ(member.date->year, 1996);
    EXPECT_EQ(member.date->month, 2);
    EXPECT_EQ(member.date->day, 29);
    EXPECT_EQ(member.description, "  Two  words");
}

TEST(DupeMember, BlankFieldsGiveEmptyTextsAndNoSizeOrDate)
{
    TemporaryDirectory directory;
    BoundTable table = bound_table_of({{"", "", "", "", "", "", ""}});
    DupeMember member = read_dupe_member(table, 0);
    EXPECT_EQ(member.name, "");
    EXPECT_EQ(member.ext, "");
    // A blank area number reads as 0, while a blank size or date stays absent.
    EXPECT_EQ(member.area_number, 0);
    EXPECT_EQ(member.area_name, "");
    EXPECT_EQ(member.size_bytes, std::nullopt);
    EXPECT_FALSE(member.date);
    EXPECT_EQ(member.description, "");
}
} // namespace
