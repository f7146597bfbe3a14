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

std::vector<std::uint32_t> record_numbers_of(const NameIndex& index)
{
    std::vector<std::uint32_t> numbers;
    for (const IndexEntry& entry : index.entries)
        numbers.push_back(entry.record_number);
    return numbers;
}

TEST(NameIndex, OrdersByUnsignedBytesWithEqualNamesInRecordOrder)
{
    TemporaryDirectory directory;
    BoundTable table =
        table_with_names({"b", "B", " Z", "a", "B", "\xE9X", "A", "ABCDEFGH", "ABCDEFGA"});
    NameIndex index = build_name_index(table);
    std::vector<std::uint32_t> expected = {2, 6, 8, 7, 1, 4, 3, 0, 5};
    EXPECT_EQ(record_numbers_of(index), expected);
    for (std::size_t position = 0; position < expected.size(); ++position)
        EXPECT_EQ(std::string_view(index.entries[position].name.data(), 8),
                  field_text(table, expected[position], DirectoryField::filename));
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
    EXPECT_EQ(record_numbers_of(build_name_index(table)), expected);
}

TEST(NameIndex, AnEmptyTableHasAnEmptyOrder)
{
    TemporaryDirectory directory;
    EXPECT_TRUE(build_name_index(table_with_names({})).entries.empty());
}

TEST(NameIndex, IsWrittenAsLittleEndianRecordNumbersOverAnOldFile)
{
    TemporaryDirectory directory;
    write_file("INAME.FDX", std::string(5000, 'x'));
    ASSERT_TRUE(write_name_index({{{{}, 2}, {{}, 0}, {{}, 258}}}));
    EXPECT_FALSE(file_exists("INAME.FDX"));
    EXPECT_EQ(read_file("iname.fdx"), std::string("\2\0\0\0\0\0\0\0\2\1\0\0", 12));
}
} // namespace
