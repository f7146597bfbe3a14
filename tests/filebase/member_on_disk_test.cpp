#include "filebase/member_on_disk.h"

#include "filebase/disk_check.h"
#include "tests/filebase/file_base_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// Area 1 holds copies of one content and another file of its size, a hard link of the first
// copy, and a file of another size; area 2 cannot be read. Each record is one of its files.
struct GroupFixture {
    TemporaryDirectory directory;
    AreaMap map;
    ListedRecords listed{{
        {"COPY1.ZIP", 1, "UPLOADS", "5000"},  // 0
        {"COPY2.ZIP", 1, "UPLOADS", "5000"},  // 1
        {"OTHER.ZIP", 1, "UPLOADS", "5000"},  // 2: the size of the copies, not their content
        {"LINK.ZIP", 1, "UPLOADS", "5000"},   // 3: the first copy under another name
        {"SMALL.ZIP", 1, "UPLOADS", "10"},    // 4
        {"GONE.ZIP", 2, "OFFLINE", "5000"},   // 5: its area unavailable
        {"UNSIZED.ZIP", 1, "UPLOADS", "  ?"}, // 6: a copy whose size the listing lacks
    }};
    DiskCheck check;

    GroupFixture()
    {
        make_directory("up");
        std::string copy = pseudo_random_bytes(1, 5000);
        write_file("up/copy1.zip", copy);
        write_file("up/copy2.zip", copy);
        write_file("up/unsized.zip", copy);
        write_file("up/other.zip", pseudo_random_bytes(2, 5000));
        if (link("up/copy1.zip", "up/link.zip") != 0)
            throw std::runtime_error("cannot link");
        write_file("up/small.zip", pseudo_random_bytes(3, 10));
        map = area_map_of("1\tup\n2\toffline\n");
        check = check_files_on_disk(map, listed.records());
    }

    GroupConfidence confidence(const std::vector<std::uint32_t>& members) const
    {
        return group_confidence(check, listed.records(), members);
    }
};

TEST(MemberOnDisk, AGroupIsAsSureAsItsMembersOnDiskAndTheirListedSizesAllow)
{
    GroupFixture fixture;
    struct Case {
        std::vector<std::uint32_t> members;
        GroupConfidence confidence;
    };
    const Case cases[] = {
        {{0, 1}, GroupConfidence::content}, {{0, 1, 3}, GroupConfidence::content},
        {{0, 3}, GroupConfidence::content}, // one file under two names
        {{0, 6}, GroupConfidence::content}, // the content decides, not the listed sizes
        {{0, 1, 2}, GroupConfidence::size}, // one size, not one content
        {{0, 5}, GroupConfidence::size},    // a member not on disk
        {{0, 4}, GroupConfidence::name},    {{4, 5}, GroupConfidence::name},
        {{2, 6}, GroupConfidence::name}, // a size that is not a number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.members));
        EXPECT_EQ(group_confidence_name(fixture.confidence(c.members)),
                  group_confidence_name(c.confidence));
    }
}

TEST(MemberOnDisk, AMemberIsTheKeptOnesContentOrNotOrUnknownWhenEitherIsNotOnDisk)
{
    GroupFixture fixture;
    const DiskCheck& check = fixture.check;
    EXPECT_EQ(same_as_kept(check, 1, 0), true);
    EXPECT_EQ(same_as_kept(check, 0, 0), true);
    EXPECT_EQ(same_as_kept(check, 3, 0), true);
    EXPECT_EQ(same_as_kept(check, 2, 0), false);
    EXPECT_EQ(same_as_kept(check, 4, 0), false);
    EXPECT_EQ(same_as_kept(check, 5, 0), std::nullopt);
    EXPECT_EQ(same_as_kept(check, 0, 5), std::nullopt);
}

TEST(MemberOnDisk, ReclaimableBytesCountEachCopyOnceAndNeverTheKeptFile)
{
    GroupFixture fixture;
    const DiskCheck& check = fixture.check;
    EXPECT_EQ(reclaimable_bytes_by_content(check, std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}, 0),
              5000u);
    EXPECT_EQ(reclaimable_bytes_by_content(check, std::vector<std::uint32_t>{0, 1, 6}, 1), 10000u);
    EXPECT_EQ(reclaimable_bytes_by_content(check, std::vector<std::uint32_t>{0, 5}, 5), 0u);
}
} // namespace
