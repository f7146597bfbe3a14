/*
 * Tests the content comparison of the disk check: which files it reads, how far, and which it
 * groups. The tests write real files under a temporary directory, run the check with no listed
 * records and look at the result by path or name. The expected counts follow two stages: files
 * that share a size have their first part read, and those that share that as well are read whole.
 * Sizes and seeds are chosen so that a file drops out at a known stage.
 */
#include "filebase/disk_check.h"

#include "tests/filebase/file_base_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <xxhash.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {
using testing::ElementsAre;
using testing::IsEmpty;

// The expected read counts are computed from this, so it must equal the length that the check
// reads first.
constexpr std::size_t first_part = 16 * 1024;

// The check of the area directories one and two, holding the files given by their paths;
// nothing is listed, so that every file is an orphan.
DiskCheck check_of(const std::map<std::string, std::string>& files,
                   const AfterFirstBlock& after_first_block = {})
{
    // The paths are relative, so a test constructs its TemporaryDirectory before calling this.
    // create_directory reports no error for a directory that is already there, which lets the hard
    // link test make "one" itself.
    std::filesystem::create_directory("one");
    std::filesystem::create_directory("two");
    for (const auto& [path, bytes] : files)
        write_file(path, bytes);
    AreaMap map = area_map_of("1\tone\n2\ttwo\n");
    return check_files_on_disk(map, {}, {0, after_first_block});
}

std::vector<std::string> group_paths(const DiskCheck& check)
{
    std::vector<std::string> groups;
    for (const SameContentGroup& group : check.same_content) {
        std::string paths;
        // A group holds indices into check.files, not the files themselves.
        for (std::uint32_t file : group.files)
            paths += (paths.empty() ? "" : " ") + disk_file_path(check, check.files[file]);
        groups.push_back(paths);
    }
    return groups;
}

// Goes by the name without its area and takes the first match, so a test that uses one name in
// both areas could get the wrong file. Case counts: small.txt and SMALL.TXT are two names. The
// reference points into the check, which must outlive it.
const DiskFile& file_named(const DiskCheck& check, const std::string& name)
{
    for (const DiskFile& file : check.files)
        if (file.name == name)
            return file;
    throw std::logic_error("no file " + name);
}

TEST(FileContents, OneContentUnderDifferentNamesMakesAGroupAcrossAndWithinAreas)
{
    TemporaryDirectory directory;
    std::string archive = pseudo_random_bytes(1, 50000);
    std::string tail_differs = archive;
    // Flips one bit of the last of 50,000 bytes, far beyond the first 16,384, so that only reading
    // the whole file tells the two apart.
    tail_differs.back() ^= 1;
    DiskCheck check = check_of({
        {"one/pkz204g.exe", archive},
        {"two/pkzip204.exe", archive},
        {"two/copy.exe", archive},
        {"one/near.exe", tail_differs},                // the same first part, another content
        {"one/small.txt", pseudo_random_bytes(2, 10)}, // one content under one name only
        {"two/SMALL.TXT", pseudo_random_bytes(2, 10)},
        {"one/other.txt", pseudo_random_bytes(3, 10)}, // its size shared, its content not
        {"one/empty1", ""},                            // empty files hold nothing to free
        {"two/empty2", ""},
    });
    // The order is part of the expectation: area one before area two, and by name within an area.
    // Names that differ in case alone count as one name, so the small.txt pair makes no group
    // though its contents are equal.
    EXPECT_THAT(group_paths(check),
                ElementsAre("./one/pkz204g.exe ./two/copy.exe ./two/pkzip204.exe"));
    EXPECT_FALSE(file_named(check, "near.exe").content == file_named(check, "copy.exe").content);
    EXPECT_TRUE(file_named(check, "small.txt").content == file_named(check, "SMALL.TXT").content);
}

TEST(FileContents, TheContentIsTheFilesXxh3Of128BitsInHex)
{
    TemporaryDirectory directory;
    std::string bytes = pseudo_random_bytes(4, 3 * first_part + 5);
    DiskCheck check = check_of({{"one/a.zip", bytes}, {"two/b.zip", bytes}});
    XXH128_canonical_t canonical;
    // The canonical form has a fixed byte order, so the expected text does not depend on the
    // machine. The size, 49,157 bytes, makes the hash cover more than the first part.
    XXH128_canonicalFromHash(&canonical, XXH3_128bits(bytes.data(), bytes.size()));
    std::string expected;
    for (unsigned char byte : canonical.digest) {
        static const char digits[] = "0123456789abcdef";
        expected += {digits[byte >> 4], digits[byte & 15]};
    }
    ASSERT_TRUE(file_named(check, "a.zip").content);
    EXPECT_EQ(content_hex(*file_named(check, "a.zip").content), expected);
}

TEST(FileContents, OnlySharedSizesAreReadAndEachByteBeyondTheFirstPartOnce)
{
    TemporaryDirectory directory;
    const std::size_t size = 100000;
    std::string original = pseudo_random_bytes(5, size);
    std::string same_start = original;
    same_start[size / 2] ^= 1;
    DiskCheck check = check_of({
        {"one/a.zip", original},
        {"two/b.zip", original},
        {"two/c.zip", same_start},
        {"one/d.zip", pseudo_random_bytes(6, size)}, // another first part: read no further
        {"one/unique.zip", pseudo_random_bytes(7, size + 1)},
    });
    // Four files share the size, which gives 4 * 16,384 = 65,536 bytes of first parts. Three of
    // them also share that part and are read again from the start, 300,000 bytes more, so 365,536
    // in all; unique.zip adds nothing.
    EXPECT_EQ(check.bytes_read, 4 * first_part + 3 * size);
    EXPECT_FALSE(file_named(check, "unique.zip").content);
    EXPECT_FALSE(file_named(check, "d.zip").content);
    EXPECT_TRUE(file_named(check, "c.zip").content);
}

TEST(FileContents, AFileOfSeveralNamesIsReadOnce)
{
    TemporaryDirectory directory;
    const std::size_t size = 40000;
    make_directory("one");
    write_file("one/a.zip", pseudo_random_bytes(8, size));
    ASSERT_EQ(link("one/a.zip", "one/b.zip"), 0);
    DiskCheck check = check_of({});
    // Both names lead to one file, so it counts once: 16,384 + 40,000 = 56,384 bytes, where two
    // separate files would give twice that.
    EXPECT_EQ(check.bytes_read, first_part + size);
    EXPECT_THAT(group_paths(check), ElementsAre("./one/a.zip ./one/b.zip"));
}

TEST(FileContents, AFileThatChangesWhileItIsReadIsLeftOutAndSaidSo)
{
    struct Case {
        std::string name;
        std::size_t size;
        int growing_read; // the read, first part or whole, after whose first block it grows
    };
    const Case cases[] = {
        {"small, while its first part is read", 100, 1},
        {"large, while its first part is read", 3 * first_part, 1},
        {"large, while it is read whole", 3 * first_part, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory directory;
        std::string bytes = pseudo_random_bytes(9, c.size);
        int reads = 0;
        DiskCheck check = check_of({{"one/grows.zip", bytes}, {"two/stays.zip", bytes}},
                                   [&](const std::string& path) {
                                       // The name is tested first, so reads of stays.zip do not
                                       // advance the counter. With growing_read 2 the first part
                                       // is read undisturbed and the file grows by four bytes
                                       // during the whole read.
                                       if (path.ends_with("grows.zip") && ++reads == c.growing_read)
                                           std::ofstream(path, std::ios::app) << "more";
                                   });
        EXPECT_THAT(check.notices, ElementsAre("./one/grows.zip: changed while it was read; left "
                                               "out of the content comparison"));
        EXPECT_FALSE(file_named(check, "grows.zip").content);
        EXPECT_THAT(check.same_content, IsEmpty());
    }
}
} // namespace
