/*
 * Tests file access by DOS names on a file system that tells upper from lower case: finding files,
 * read-only attributes kept as permission bits, and operations that leave the reason for a failure
 * in last_file_error. Most tests make a TemporaryDirectory and then work in it by relative names,
 * setting up files with write_file and plain POSIX calls that take a name exactly as spelled. The
 * last test runs its write through exit_code_on_a_small_disk and learns the result from the exit
 * code.
 */
#include "platform/files.h"

#include "tests/support/small_disk.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace {

TEST(DosNames, MatchWithoutRegardToCaseTheExactNameFirst)
{
    TemporaryDirectory directory;
    write_file("Dir7", "x");
    // These are two files only where case counts in names. Each is found by its exact name
    // although the other matches too; PcbFiles.Lst equals neither, and gives nothing rather than
    // an arbitrary one of the two.
    write_file("pcbfiles.lst", "x");
    write_file("PCBFILES.LST", "x");
    EXPECT_EQ(find_plain_file("DIR7"), "Dir7");
    EXPECT_EQ(find_plain_file("dir7"), "Dir7");
    EXPECT_EQ(find_plain_file("PCBFILES.LST"), "PCBFILES.LST");
    EXPECT_EQ(find_plain_file("pcbfiles.lst"), "pcbfiles.lst");
    EXPECT_EQ(find_plain_file("PcbFiles.Lst"), std::nullopt) << "two files match, none exactly";
    EXPECT_EQ(find_plain_file("dir8"), std::nullopt);
}

TEST(DosNames, HiddenFilesAndDirectoriesAreNotPlainFiles)
{
    TemporaryDirectory directory;
    write_file(".hidden", "x");
    write_file("visible", "x");
    mkdir("folder", 0755);
    // A list of exactly one name shows that both the dot file and the folder are left out; the
    // lookups below fail even for their exact names.
    EXPECT_EQ(list_plain_files(), std::vector<std::string>{"visible"});
    EXPECT_EQ(find_plain_file(".hidden"), std::nullopt);
    EXPECT_EQ(find_plain_file("FOLDER"), std::nullopt);
    EXPECT_EQ(find_plain_file("folder"), std::nullopt);
}

TEST(DosNames, AtAPathTheLastPartIsMatchedInItsDirectory)
{
    TemporaryDirectory directory;
    mkdir("games", 0755);
    write_file("games/files.bbs", "x");
    write_file("games/Two.Lst", "x");
    write_file("games/TWO.LST", "x");
    mkdir("games/sub", 0755);
    EXPECT_EQ(find_plain_file_at("games/FILES.BBS"), "games/files.bbs");
    // The directory part comes back as it was passed, and the last part takes the spelling on
    // disk.
    EXPECT_EQ(find_plain_file_at(directory.path() + "/games/Files.Bbs"),
              directory.path() + "/games/files.bbs");
    EXPECT_EQ(find_plain_file_at("games/two.lst"), std::nullopt) << "two files match, none exactly";
    EXPECT_EQ(find_plain_file_at("GAMES/files.bbs"), std::nullopt) << "only the last part";
    EXPECT_EQ(find_plain_file_at("games/sub"), std::nullopt);
    // Nothing follows the slash, so there is no last part to match.
    EXPECT_EQ(find_plain_file_at("games/"), std::nullopt);
    EXPECT_EQ(find_plain_file_at("missing/files.bbs"), std::nullopt);
    std::optional<File> file = open_plain_file_at("games/FILES.BBS");
    ASSERT_TRUE(file);
    char byte = 0;
    EXPECT_EQ(read_bytes_at(*file, 0, &byte, 1).bytes, 1u);
    EXPECT_EQ(byte, 'x');
}

TEST(DosAttributes, ReadOnlyIsTheLackOfWritePermissionAndKeepsExecuteBits)
{
    TemporaryDirectory directory;
    write_file("pairscan.ovl", "x");
    chmod("pairscan.ovl", 0755);
    // 0 means a file without the attribute, as distinct from the nullopt of a missing file.
    EXPECT_EQ(read_attributes("PAIRSCAN.OVL"), 0);

    ASSERT_TRUE(set_attributes("PAIRSCAN.OVL", read_only_attribute));
    // 0755 without the write bits 0222 is 0555. Clearing the attribute below gives 0755 and not
    // 0777, so group and others do not gain write permission.
    EXPECT_EQ(permission_bits("pairscan.ovl"), 0555u);
    EXPECT_EQ(read_attributes("pairscan.ovl"), read_only_attribute);

    ASSERT_TRUE(set_attributes("pairscan.ovl", 0));
    EXPECT_EQ(permission_bits("pairscan.ovl"), 0755u);
    EXPECT_EQ(read_attributes("pairscan.ovl"), 0);
    EXPECT_EQ(read_attributes("missing"), std::nullopt);
}

TEST(DosAttributes, AreNeverReadOrSetThroughASymbolicLink)
{
    TemporaryDirectory directory;
    write_file("finder", "x");
    // The target is read-only itself, so following the link would show: reading would give
    // read_only_attribute, and clearing it would change 0555.
    chmod("finder", 0555);
    symlink("finder", "pairscan.ovl");
    EXPECT_TRUE(is_symbolic_link("PAIRSCAN.OVL"));
    EXPECT_FALSE(is_symbolic_link("finder"));
    EXPECT_EQ(read_attributes("pairscan.ovl"), std::nullopt);
    EXPECT_EQ(last_file_error(), ELOOP);
    EXPECT_FALSE(set_attributes("pairscan.ovl", 0));
    EXPECT_EQ(last_file_error(), ELOOP);
    EXPECT_EQ(permission_bits("finder"), 0555u);
}

TEST(FileOperations, AFailureLeavesTheSystemsReason)
{
    TemporaryDirectory directory;
    EXPECT_FALSE(delete_file("missing"));
    EXPECT_EQ(last_file_error(), ENOENT);
    EXPECT_EQ(file_error_text(ENOENT), "No such file or directory");
    write_file("one", "1");
    write_file("two", "2");
    // The file two already takes the name TWO. A plain rename on a case-sensitive system would
    // succeed and leave names that differ in case only.
    EXPECT_FALSE(rename_file("one", "TWO"));
    EXPECT_EQ(last_file_error(), EEXIST);
    mkdir("folder", 0755);
    EXPECT_FALSE(create_file("folder"));
    EXPECT_EQ(last_file_error(), EEXIST);
}

TEST(FileOperations, EachThreadKeepsTheReasonOfItsOwnLastFailure)
{
    TemporaryDirectory directory;
    write_file("one", "1");
    write_file("two", "2");
    EXPECT_FALSE(rename_file("one", "TWO"));
    // This thread fails after the outer one, and join makes sure of that order, so a reason shared
    // between threads would read ENOENT in the last check.
    std::thread([] {
        EXPECT_FALSE(delete_file("missing"));
        EXPECT_EQ(last_file_error(), ENOENT);
    }).join();
    EXPECT_EQ(last_file_error(), EEXIST);
}

TEST(FileOperations, ReplacingRenamesOverTheFileOfTheNewNameWhateverItsCase)
{
    TemporaryDirectory directory;
    write_file("BBS_DIRS.DBF", "new backup");
    write_file("bbs_dirs.bak", "old backup");
    // The old backup is spelled in lower case, and that spelling survives. Renaming to the name
    // exactly as given would leave the old backup beside the new one.
    ASSERT_TRUE(rename_file("bbs_dirs.dbf", "BBS_DIRS.BAK", ExistingName::replaced));
    EXPECT_EQ(read_file("bbs_dirs.bak"), "new backup");
    EXPECT_FALSE(file_exists("BBS_DIRS.DBF"));
    EXPECT_FALSE(file_exists("BBS_DIRS.BAK"));
}

TEST(FileOperations, AnOpenFileIsKnownByTheNameItStillHas)
{
    TemporaryDirectory directory;
    std::optional<File> file = create_file("BBS_DIRS.DBF");
    ASSERT_TRUE(file);
    EXPECT_TRUE(is_file_named(*file, "bbs_dirs.dbf"));
    // The open file goes along with the rename, so its old name now leads to a different file, and
    // comparing names alone would not notice.
    rename("BBS_DIRS.DBF", "moved");
    write_file("BBS_DIRS.DBF", "another file");
    EXPECT_FALSE(is_file_named(*file, "BBS_DIRS.DBF"));
}

TEST(FileOperations, ReadsFromAnOffsetWithoutMovingTheFile)
{
    TemporaryDirectory directory;
    write_file("listing", "0123456789");
    std::optional<File> file = open_for_reading("LISTING");
    ASSERT_TRUE(file);
    char bytes[8] = {};
    IoResult middle = read_bytes_at(*file, 3, bytes, 4);
    EXPECT_TRUE(middle.ok());
    EXPECT_EQ(std::string(bytes, middle.bytes), "3456");
    // Ten bytes are there, so from offset 7 only three of the eight asked for can be read.
    IoResult end = read_bytes_at(*file, 7, bytes, sizeof bytes);
    EXPECT_EQ(std::string(bytes, end.bytes), "789") << "fewer at the end of the file";
}

// A stamp tells the same file unchanged from a file written, cut or put in its place.
TEST(FileOperations, AStampChangesWhenTheFileIsWrittenOrReplaced)
{
    TemporaryDirectory directory;
    write_file("DIR1", "first");
    std::optional<File> file = open_for_reading("dir1");
    ASSERT_TRUE(file);
    std::optional<FileStamp> opened = file_stamp(*file);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->size_bytes, 5u);
    EXPECT_EQ(plain_file_stamp("dir1"), opened);

    // Both contents have five bytes and both writes may get the same time from a coarse file
    // clock, so the modification time is moved on by hand. The division drops the fraction: a
    // stamp of 5,300,000,000 ns gives 5, and adding 1 makes it 6 s, later than the first.
    // UTIME_OMIT leaves the access time alone.
    struct timespec later[2] = {{0, UTIME_OMIT},
                                {opened->modified_nanoseconds / 1'000'000'000 + 1, 0}};
    write_file("DIR1", "other");
    utimensat(AT_FDCWD, "DIR1", later, 0);
    std::optional<FileStamp> written = plain_file_stamp("dir1");
    ASSERT_TRUE(written);
    EXPECT_NE(written, opened) << "same size, written later";
    EXPECT_TRUE(written->same_file(*opened));

    // Size and content match the first stamp again, but this file is made while DIR1 still exists,
    // so the two cannot share an inode number.
    write_file("replacement", "first");
    rename("replacement", "DIR1");
    std::optional<FileStamp> replaced = plain_file_stamp("DIR1");
    ASSERT_TRUE(replaced);
    EXPECT_FALSE(replaced->same_file(*opened));
    EXPECT_EQ(plain_file_stamp("missing"), std::nullopt);
}

TEST(FileOperations, UniquelyNamedFilesGetTheModeOfACreatedFile)
{
    TemporaryDirectory directory;
    // With a mask of 022 a created file's usual 0666 becomes 0644, whatever mask the tests were
    // started with. The old mask is put back before ASSERT_TRUE, which returns from the test when
    // it fails.
    mode_t creation_mask = umask(022);
    std::optional<NamedFile> first = create_uniquely_named_file("BBS_DIRS.DUP-");
    std::optional<NamedFile> second = create_uniquely_named_file("BBS_DIRS.DUP-");
    umask(creation_mask);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->name, second->name);
    // The prefix has 13 characters, and six more make the name unique.
    EXPECT_EQ(first->name.size(), 13u + 6);
    EXPECT_EQ(first->name.rfind("BBS_DIRS.DUP-", 0), 0u);
    EXPECT_EQ(permission_bits(first->name), 0644u);
}

TEST(DiskFull, TheErrorsOfAFullDisk)
{
    for (int error : {ENOSPC, EDQUOT, EFBIG})
        EXPECT_TRUE(is_disk_full_error(error)) << error;
    for (int error : {0, EIO, EACCES, EBADF})
        EXPECT_FALSE(is_disk_full_error(error)) << error;
}

// Smaller than the 4096 bytes written below, so the limit falls in the middle of that write.
constexpr rlim_t small_disk_bytes = 1000;

// On the small disk: 0 when a 4096-byte write stops at the limit with an error of a full disk.
int write_past_file_size_limit()
{
    // Has to come before the write: going past the file size limit raises SIGXFSZ, which ends the
    // process by default, and EFBIG is seen only when the signal does not.
    report_oversized_writes_as_errors();
    std::optional<File> file = create_file("BBS_DIRS.DBF");
    if (!file)
        return 3;
    // The first 1000 bytes fit and the rest do not, so the result has to carry both the count
    // written and the error. Exit code 3 above keeps a file that could not be made apart from a
    // wrong result, which gives 1.
    std::string bytes(4096, 'x');
    IoResult result = write_bytes(*file, bytes.data(), bytes.size());
    return result.error_number == EFBIG && is_disk_full_error(result.error_number) &&
                   result.bytes == small_disk_bytes
               ? 0
               : 1;
}

TEST(DiskFull, AWritePastTheFileSizeLimitFailsWithAnErrorInsteadOfEndingTheProgram)
{
    TemporaryDirectory directory;
    EXPECT_EQ(exit_code_on_a_small_disk(small_disk_bytes, write_past_file_size_limit), 0);
    // The part that fitted stays in the file after the failure.
    EXPECT_EQ(read_file("BBS_DIRS.DBF").size(), 1000u);
}

} // namespace
