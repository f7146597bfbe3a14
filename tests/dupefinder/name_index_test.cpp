/*
 * Checks that the index orders a table's records by stored name, with equal names in record order,
 * whatever the number of threads. Tables are written from lists of names and bound, and the
 * resulting index is compared with a fixed order or with a stable sort of the same fields. Each
 * entry also carries a copy of its name, which has to move together with its record number. The
 * last test covers the file that the index is written to.
 */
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

// Reduces the index to its order alone, so it can be compared with a plain list of record numbers.
std::vector<std::uint32_t> record_numbers_of(const NameIndex& index)
{
    std::vector<std::uint32_t> numbers;
    for (const IndexEntry& entry : index.entries)
        numbers.push_back(entry.record_number);
    return numbers;
}

// The order of a stable sort of the stored names: equal names stay in record order.
std::vector<std::uint32_t> stable_name_order(const BoundTable& table)
{
    std::vector<std::uint32_t> order(table.record_count);
    std::iota(order.begin(), order.end(), 0);
    // Standard string comparison treats characters as unsigned bytes, so names with PC characters
    // above 0x7F sort after the ASCII ones, as the index must have them.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t left, std::uint32_t right) {
        return field_text(table, left, DirectoryField::filename) <
               field_text(table, right, DirectoryField::filename);
    });
    return order;
}

// The order alone would not reveal a name that was left behind when its entry moved, so each name
// is compared with the field of the record it claims.
void expect_names_beside_their_records(const BoundTable& table, const NameIndex& index)
{
    for (const IndexEntry& entry : index.entries)
        ASSERT_EQ(std::string_view(entry.name.data(), entry.name.size()),
                  field_text(table, entry.record_number, DirectoryField::filename));
}

// Keeps only the names, since the other fields have no part in the order.
std::vector<std::string> names_of(const std::vector<TestRecord>& records)
{
    std::vector<std::string> names;
    for (const TestRecord& record : records)
        names.push_back(record.filename);
    return names;
}

// Thread counts from one to more threads than the machine has cores or a table has records.
class NameIndexOnThreads : public testing::TestWithParam<int> {};

// Every test of this suite runs once for each count, and GetParam returns the current one.
INSTANTIATE_TEST_SUITE_P(ThreadCounts, NameIndexOnThreads, testing::Values(1, 2, 3, 8, 15, 64));

TEST_P(NameIndexOnThreads, OrdersByUnsignedBytesWithEqualNamesInRecordOrder)
{
    TemporaryDirectory directory;
    BoundTable table =
        table_with_names({"b", "B", " Z", "a", "B", "\xE9X", "A", "ABCDEFGH", "ABCDEFGA"});
    NameIndex index = build_name_index(table, GetParam());
    // The blank of " Z" comes first, then the capitals, the small letters and last 0xE9, which
    // would lead if bytes were compared as signed. The two names B stay in record order, 1 before
    // 4. ABCDEFGA and ABCDEFGH differ only in the eighth byte, so the whole name has to be
    // compared.
    std::vector<std::uint32_t> expected = {2, 6, 8, 7, 1, 4, 3, 0, 5};
    EXPECT_EQ(record_numbers_of(index), expected);
    expect_names_beside_their_records(table, index);
}

TEST_P(NameIndexOnThreads, AgreesWithAStableSortOfTheStoredNames)
{
    TemporaryDirectory directory;
    std::vector<std::string> names;
    const std::string pieces[] = {"AB", "ab", "A B", "ZZZZZZZZ", "\xFF", "AB1", " "};
    // Seven pieces and five digits make at most 35 different names for 2000 records, so long runs
    // of equal names test the stability of the sort.
    for (int record = 0; record < 2000; ++record)
        names.push_back(pieces[(record * 7 + record / 3) % 7] + std::to_string(record % 5));
    BoundTable table = table_with_names(names);
    EXPECT_EQ(record_numbers_of(build_name_index(table, GetParam())), stable_name_order(table));
}

// Groups larger than a thread's spare entries are split in place, which the order of equal
// names must survive.
TEST_P(NameIndexOnThreads, ManyRecordsWithManyEqualNamesHaveTheStableOrder)
{
    TemporaryDirectory directory;
    BoundTable table = table_with_names(names_of(crowded_records(100000)));
    NameIndex index = build_name_index(table, GetParam());
    EXPECT_EQ(record_numbers_of(index), stable_name_order(table));
    expect_names_beside_their_records(table, index);
}

TEST(NameIndex, AnEmptyTableHasAnEmptyOrder)
{
    TemporaryDirectory directory;
    // Runs with the default thread count, and no record at all must still give a usable index.
    EXPECT_TRUE(build_name_index(table_with_names({})).entries.empty());
}

TEST(NameIndex, IsWrittenAsLittleEndianRecordNumbersOverAnOldFile)
{
    TemporaryDirectory directory;
    // The old file is far longer than the twelve bytes written next, so any remainder of it would
    // show in the comparison.
    write_file("INAME.FDX", std::string(5000, 'x'));
    // Only the record numbers are written, four bytes each, and the names are left out. 258 is 1 *
    // 256 + 2, so its bytes are 2, 1, 0, 0, which shows the byte order.
    ASSERT_EQ(write_name_index({{{{}, 2}, {{}, 0}, {{}, 258}}}), 0);
    // The old file differs from the new one in the case of its name, so it has to be gone and not
    // merely stand beside it.
    EXPECT_FALSE(file_exists("INAME.FDX"));
    // The length is given because the text holds zero bytes, and the string would otherwise end at
    // the first of them.
    EXPECT_EQ(read_file("iname.fdx"), std::string("\2\0\0\0\0\0\0\0\2\1\0\0", 12));
}
} // namespace
