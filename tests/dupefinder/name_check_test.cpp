/*
 * Checks the lookup of a single file name in a table. The name asked for is first brought into the
 * stored form by stored_filename_of, and records_matching then compares that form with the
 * records, either in full or by the short match. A name that has no stored form never reaches the
 * comparison.
 */
#include "dupefinder/name_check.h"

#include "tests/dupefinder/table_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

namespace {
struct StoredCase {
    std::string name;
    std::optional<std::string> stored;
};

TEST(NameCheck, ANameIsStoredAsTheTableWouldStoreIt)
{
    // The extension is dropped, and the rest is cut or padded with blanks to eight bytes. Case is
    // left as it was given.
    const std::vector<StoredCase> cases = {
        {"pkz204g.exe", "pkz204g "},         {"NOEXT", "NOEXT   "},
        {"toolongname.zip", "toolongn"},     {"long file name.txt", "long fil"},
        {"\xc3\xa4rger.txt", "\x84rger   "}, // UTF-8 turned into the PC byte of its character
        {"\x84rger.txt", "\x84rger   "},     // PC bytes as they stand
        {"\xe2\x82\xac.zip", std::nullopt},  // the euro sign has no PC byte
    };
    for (const StoredCase& c : cases) {
        std::optional<StoredName> stored = stored_filename_of(c.name);
        // Ends the test on a mismatch, because the expected text is dereferenced below whenever a
        // stored name exists.
        ASSERT_EQ(stored.has_value(), c.stored.has_value()) << c.name;
        if (stored) {
            EXPECT_EQ(std::string(stored->data(), stored->size()), *c.stored) << c.name;
        }
    }
}

struct MatchCase {
    std::string asked;
    MatchMode match_mode;
    std::vector<std::uint32_t> records;
};

TEST(NameCheck, NamesMatchAsTheScanMatchesNeighboursWithoutRegardToCase)
{
    TemporaryDirectory directory;
    write_table({{"ABCDEF"}, {"abcdefgh"}, {"ABCDEX"}, {"ABC"}, {" ABCDEFG"}});
    BoundTable table;
    ASSERT_EQ(load_table("BBS_DIRS.DBF", table), FatalError::none);
    // The short match compares six characters, so abcdefzz finds records 0 and 1 but not ABCDEX.
    // Padding counts as well: ABCD finds neither ABC nor ABCDEF. The leading blank keeps record 4
    // out of every result.
    const std::vector<MatchCase> cases = {
        {"abcdef.zip", MatchMode::full_name, {0}}, {"ABCDEFGH", MatchMode::full_name, {1}},
        {"ABCDEFGZ", MatchMode::full_name, {}},    {"abcdefzz", MatchMode::short_name, {0, 1}},
        {"ABCDEF", MatchMode::short_name, {0, 1}}, {"ABCD", MatchMode::short_name, {}},
        {"abc", MatchMode::short_name, {3}},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(records_matching(table, *stored_filename_of(c.asked), c.match_mode), c.records)
            << c.asked;
}
} // namespace
