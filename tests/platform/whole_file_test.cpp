/*
 * Tests that a file takes its name only once it is whole. create_whole_file opens a temporary
 * beside the path, write_to_whole_file fills it and put_whole_file_in_place gives it the final
 * name; all three work on one WholeFile, which carries the temporary's path, the count of bytes
 * written and the error number of a failure. Paths are relative to a TemporaryDirectory, so each
 * test declares one before it touches the disk.
 */
#include "platform/whole_file.h"

#include "tests/support/small_disk.h"
#include "tests/support/temporary_directory.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace {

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
    EXPECT_EQ(file_name_of(file.temporary_path).rfind(".dupes.csv.pairscan-", 0), 0u);
    // A dot, the 9 bytes of the name, the 10 of .pairscan- and a suffix of 6 make 26.
    EXPECT_EQ(file_name_of(file.temporary_path).size(), 26u);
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
    // Writing and placing a file that never opened must fail and keep the ENOENT of the create, so
    // a caller can still report the first cause at the end.
    EXPECT_FALSE(write_to_whole_file(missing_directory, "x"));
    EXPECT_FALSE(put_whole_file_in_place(missing_directory));
    EXPECT_EQ(missing_directory.error_number, ENOENT);

    std::filesystem::create_directories("taken/inside");
    WholeFile over_a_directory = create_whole_file("taken");
    // The directory in the way shows up at the placing and not before, because the temporary has a
    // name of its own. That temporary must be gone afterwards.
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
    // The first write gets 1000 of its 4096 bytes out and fails; the later single byte has to fail
    // as well.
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

TEST(WholeFile, NothingButARegularFileIsReplaced)
{
    TemporaryDirectory directory;
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    std::filesystem::create_symlink("pipe", "link");
    for (const char* path : {"pipe", "link"}) {
        SCOPED_TRACE(path);
        // Creating and writing touch just the temporary, so they succeed. The placing refuses with
        // EEXIST, for the link as well as for the FIFO it leads to.
        WholeFile file = create_whole_file(path);
        EXPECT_TRUE(write_to_whole_file(file, "x"));
        EXPECT_FALSE(put_whole_file_in_place(file));
        EXPECT_EQ(file.error_number, EEXIST);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status("pipe")));
    EXPECT_TRUE(std::filesystem::is_symlink("link"));
    EXPECT_EQ(names_in("."), (std::vector<std::string>{"link", "pipe"}));
}

TEST(WholeFile, RemovingTakesTheRegularFileAndTemporariesOfExactlyTheirFormOnly)
{
    TemporaryDirectory directory;
    std::filesystem::create_directories("out/.dupes.csv.pairscan-Dir123");
    std::filesystem::create_symlink("dupes.csv-Ab3dE9", "out/.dupes.csv.pairscan-Lnk123");
    // These names miss the temporary form, for example by letter case, a dot in the suffix or a
    // suffix of 5 or 7 characters, or they have the form but are a directory or a link. Keep the
    // list in byte order, as it is compared with names_in as a whole.
    const std::vector<std::string> kept = {".DUPES.CSV.pairscan-Ab3dE9",
                                           ".dupes.csv-Ab3dE9",
                                           ".dupes.csv.pairscan-Ab.dE9",
                                           ".dupes.csv.pairscan-Ab3dE",
                                           ".dupes.csv.pairscan-Ab3dE9x",
                                           ".dupes.csv.pairscan-Dir123",
                                           ".dupes.csv.pairscan-Lnk123",
                                           ".other.csv.pairscan-Ab3dE9",
                                           "dupes.csv-202406",
                                           "dupes.csv-Ab3dE9",
                                           "dupes.csv-backup",
                                           "dupes.csv.pairscan-Ab3dE9"};
    // The Dir123 directory and the Lnk123 link already stand. symlink_status looks at the link
    // itself; its target is not written yet when its turn comes, so following it would make it
    // seem absent.
    for (const std::string& name : kept)
        if (!std::filesystem::exists(std::filesystem::symlink_status("out/" + name)))
            write_file("out/" + name, "x");
    for (const char* name :
         {"dupes.csv", ".dupes.csv.pairscan-Ab3dE9", ".dupes.csv.pairscan-000000"})
        write_file(std::string("out/") + name, "x");
    remove_file_and_its_temporaries("out/dupes.csv");
    EXPECT_EQ(names_in("out"), kept);

    std::filesystem::create_directory("dupes.csv");
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    std::filesystem::create_symlink("pipe", "link");
    for (const char* path : {"dupes.csv", "pipe", "link"})
        remove_file_and_its_temporaries(path);
    EXPECT_EQ(names_in("."), (std::vector<std::string>{"dupes.csv", "link", "out", "pipe"}));
}

TEST(WholeFile, ANameAsLongAsTheDirectoryTakesHasATemporaryThatItTakesToo)
{
    TemporaryDirectory directory;
    // 255 bytes each; the second of two-byte UTF-8 characters after an "x", cut short between
    // two of them, one byte before the limit.
    std::string accented = "x";
    while (accented.size() < 251)
        accented += "\u00e9";
    struct Case {
        std::string name;
        std::size_t temporary_bytes;
    };
    // The dot, .pairscan- and the suffix take 17 bytes, which leaves 238 of 255 for the start of
    // the name. Plain letters fill them all; the accented name gives 1 + 118 * 2 = 237, as one
    // more character would be split, hence 254.
    const Case cases[] = {{std::string(255, 'x'), 255}, {accented + ".csv", 254}};
    for (const Case& c : cases) {
        const std::string& name = c.name;
        WholeFile left = create_whole_file(name);
        ASSERT_TRUE(left.file.is_open()) << left.error_number;
        std::string temporary_name = file_name_of(left.temporary_path);
        EXPECT_EQ(temporary_name.size(), c.temporary_bytes);
        EXPECT_TRUE(
            name.starts_with(temporary_name.substr(1, temporary_name.find(".pairscan-") - 1)));
        // Closed without being placed, the first temporary stays behind. The removal below must
        // find it although it holds just the start of the long name.
        left.file.close();
        WholeFile file = create_whole_file(name);
        EXPECT_TRUE(write_to_whole_file(file, "x"));
        EXPECT_TRUE(put_whole_file_in_place(file));
        EXPECT_EQ(names_in("."), (std::vector<std::string>{temporary_name, name}));
        remove_file_and_its_temporaries(name);
        EXPECT_TRUE(names_in(".").empty());
    }
}
} // namespace
