#include "platform/whole_file.h"

#include "tests/support/small_disk.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace {

TEST(WholeFile, PathsSplitIntoDirectoryAndName)
{
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
    };
    const Case cases[] = {
        {"dupes.csv", ".", "dupes.csv"},
        {"out/dupes.csv", "out", "dupes.csv"},
        {"/srv/bbs/dupes.csv", "/srv/bbs", "dupes.csv"},
        {"/dupes.csv", "/", "dupes.csv"},
        {"../dupes.csv", "..", "dupes.csv"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(directory_of(c.path), c.directory) << c.path;
        EXPECT_EQ(file_name_of(c.path), c.name) << c.path;
    }
}

TEST(WholeFile, ReplacesItsPathOnlyOnceWholeWrittenBesideIt)
{
    TemporaryDirectory directory;
    std::filesystem::create_directory("out");
    write_file("out/dupes.csv", "an earlier export");
    WholeFile file = create_whole_file("out/dupes.csv");
    ASSERT_TRUE(file.file.is_open());
    EXPECT_TRUE(write_to_whole_file(file, "group,name\r\n"));
    EXPECT_EQ(read_file("out/dupes.csv"), "an earlier export");
    EXPECT_EQ(directory_of(file.temporary_path), "out");
    EXPECT_EQ(file_name_of(file.temporary_path).rfind("dupes.csv-", 0), 0u);
    EXPECT_EQ(file.temporary_path.size(), file.path.size() + 7);
    EXPECT_TRUE(put_whole_file_in_place(file));
    EXPECT_EQ(read_file("out/dupes.csv"), "group,name\r\n");
    EXPECT_EQ(names_in("out"), std::vector<std::string>{"dupes.csv"});
    EXPECT_EQ(names_in("."), std::vector<std::string>{"out"});
}

TEST(WholeFile, AFileThatCannotBeCreatedOrPutInPlaceLeavesNothingAndSaysWhy)
{
    TemporaryDirectory directory;
    WholeFile missing_directory = create_whole_file("missing/dupes.csv");
    EXPECT_FALSE(missing_directory.file.is_open());
    EXPECT_EQ(missing_directory.error_number, ENOENT);
    EXPECT_FALSE(write_to_whole_file(missing_directory, "x"));
    EXPECT_FALSE(put_whole_file_in_place(missing_directory));
    EXPECT_EQ(missing_directory.error_number, ENOENT);

    std::filesystem::create_directories("taken/inside");
    WholeFile over_a_directory = create_whole_file("taken");
    EXPECT_TRUE(write_to_whole_file(over_a_directory, "x"));
    EXPECT_FALSE(put_whole_file_in_place(over_a_directory));
    EXPECT_EQ(over_a_directory.error_number, EISDIR);
    EXPECT_EQ(names_in("."), std::vector<std::string>{"taken"});
    EXPECT_EQ(names_in("taken"), std::vector<std::string>{"inside"});
}

// On a disk of 1000 bytes: 0 when a write past the limit fails with the full disk's error,
// counts the bytes that reached the disk and leaves neither the file nor its temporary.
int write_whole_file_past_file_size_limit()
{
    report_oversized_writes_as_errors();
    WholeFile file = create_whole_file("dupes.json");
    if (write_to_whole_file(file, std::string(4096, 'x')) || write_to_whole_file(file, "y"))
        return 3;
    if (file.written_bytes != 1000)
        return 5;
    if (put_whole_file_in_place(file) || file.error_number != EFBIG)
        return 4;
    return names_in(".").empty() ? 0 : 1;
}

TEST(WholeFile, AFullDiskLeavesNeitherTheFileNorItsTemporary)
{
    TemporaryDirectory directory;
    EXPECT_EQ(exit_code_on_a_small_disk(1000, write_whole_file_past_file_size_limit), 0);
}

TEST(WholeFile, RemovingTakesTheFileAndItsTemporariesOnly)
{
    TemporaryDirectory directory;
    std::filesystem::create_directories("out/dupes.csv-Dir123");
    for (const char* name : {"dupes.csv", "dupes.csv-Ab3dE9", "dupes.csv-000000", "dupes.csv-abc",
                             "dupes.csv-Ab3dE9x", "dupes.csv.Ab3dE9", "dupes.csv-Ab.dE9",
                             "dupes.csvAb3dE9", "other.csv-Ab3dE9", "DUPES.CSV-Ab3dE9"})
        write_file(std::string("out/") + name, "x");
    remove_file_and_its_temporaries("out/dupes.csv");
    EXPECT_EQ(names_in("out"),
              (std::vector<std::string>{"DUPES.CSV-Ab3dE9", "dupes.csv-Ab.dE9", "dupes.csv-Ab3dE9x",
                                        "dupes.csv-Dir123", "dupes.csv-abc", "dupes.csv.Ab3dE9",
                                        "dupes.csvAb3dE9", "other.csv-Ab3dE9"}));
    std::filesystem::create_directory("dupes.csv");
    remove_file_and_its_temporaries("dupes.csv");
    EXPECT_TRUE(std::filesystem::is_directory("dupes.csv"));
}
} // namespace
