#include "dupefinder/name_index.h"

#include "tests/dupefinder/table_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {
BoundTable table_with_names(const std::vector<std::string>& names)
{
    write_file("BBS_DIRS.DBF", table_of_names(names));
    BoundTable table;
    EXPECT_EQ(load_table("BBS_DIRS.DBF", table), FatalError::none);
    return table;
}

TEST(NameIndex, OrdersByUnsignedBytesWithEqualNamesInRecordOrder)
{
    TemporaryDirectory directory;
    BoundTable table =
        table_with_names({"b", "B", " Z", "a", "B", "\xE9X", "A", "ABCDEFGH", "ABCDEFGA"});
    std::vector<std::uint32_t> expected = {2, 6, 8, 7, 1, 4, 3, 0, 5};
    EXPECT_EQ(name_order(table), expected);
}

TEST(NameIndex, AgreesWithAStableSortOfTheStoredNames)
{
    TemporaryDirectory directory;
    std::vector<std::string> names;
    const std::string pieces[] = {"AB", "ab", "A B", "ZZZZZZZZ", "\xFF", "AB1", " "};
    for (int record = 0; record < 2000; ++record)
        names.push_back(pieces[(record * 7 + record / 3) % 7] + std::to_string(record % 5));
    BoundTable table = table_with_names(names);
    std::vector<std::uint32_t> expected(names.size());
    std::iota(expected.begin(), expected.end(), 0);
    std::stable_sort(expected.begin(), expected.end(),
                     [&](std::uint32_t left, std::uint32_t right) {
                         return field_text(table, left, DirectoryField::filename) <
                                field_text(table, right, DirectoryField::filename);
                     });
    EXPECT_EQ(name_order(table), expected);
}

TEST(NameIndex, AnEmptyTableHasAnEmptyOrder)
{
    TemporaryDirectory directory;
    EXPECT_TRUE(name_order(table_with_names({})).empty());
}

TEST(NameIndex, IsWrittenAsLittleEndianRecordNumbersOverAnOldFile)
{
    TemporaryDirectory directory;
    write_file("INAME.FDX", std::string(5000, 'x'));
    ASSERT_TRUE(write_name_index({2, 0, 258}));
    EXPECT_FALSE(file_exists("INAME.FDX"));
    EXPECT_EQ(read_file("iname.fdx"), std::string("\2\0\0\0\0\0\0\0\2\1\0\0", 12));
}
} // namespace
