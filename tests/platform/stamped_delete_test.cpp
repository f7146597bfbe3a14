#include "platform/stamped_delete.h"

#include "platform/path_files.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

// A file is deleted only as it was stamped; one written, replaced or gone since is left as it
// is, and nothing of the program's own stays behind.
TEST(StampedDelete, AFileIsDeletedOnlyAsItWasStamped)
{
    struct Case {
        const char* what;
        void (*change)();
        StampedDelete outcome;
        const char* left; // the file left under the name, "" for none
    };
    const Case cases[] = {
        {"unchanged", [] {}, StampedDelete::deleted, ""},
        {"appended to", [] { write_file("DIR1", "first, and more"); }, StampedDelete::kept_changed,
         "first, and more"},
        {"written later, same size",
         [] {
             write_file("DIR1", "other");
             struct timespec later[2] = {{0, UTIME_OMIT}, {time(nullptr) + 5, 0}};
             utimensat(AT_FDCWD, "DIR1", later, 0);
         },
         StampedDelete::kept_changed, "other"},
        {"replaced",
         [] {
             write_file("replacement", "first");
             rename("replacement", "DIR1");
         },
         StampedDelete::kept_changed, "first"},
        {"gone", [] { unlink("DIR1"); }, StampedDelete::failed, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TemporaryDirectory directory;
        write_file("DIR1", "first");
        std::optional<FileStamp> read = plain_file_stamp("dir1");
        ASSERT_TRUE(read);
        test.change();
        StampedDeletion deletion = delete_file_as_stamped("dir1", *read);
        EXPECT_EQ(deletion.outcome, test.outcome);
        std::string left = test.left;
        bool kept = test.outcome == StampedDelete::kept_changed;
        EXPECT_EQ(deletion.kept_name, kept ? "DIR1" : "");
        EXPECT_EQ(deletion.error_number, test.outcome == StampedDelete::failed ? ENOENT : 0);
        EXPECT_EQ(names_in("."),
                  left.empty() ? std::vector<std::string>{} : std::vector<std::string>{"DIR1"});
        EXPECT_EQ(file_exists("DIR1") ? read_file("DIR1") : "", left);
    }
}

// A delete cut short after its move aside leaves the file under a hidden name; it goes back
// under its own name, unless another file has taken that name meanwhile.
TEST(StampedDelete, AFileThatADeleteCutShortLeftAsideIsPutBack)
{
    TemporaryDirectory directory;
    ASSERT_EQ(mkdir("area", 0755), 0);
    write_file("area/COPY.ZIP", "the copy");
    write_file("area/.pruneway-deleting-7-2", "another file aside");
    std::optional<FileStatus> status = status_of_path("area/COPY.ZIP");
    ASSERT_TRUE(status);
    const FileStamp* copy = &status->stamp;
    ASSERT_EQ(rename("area/COPY.ZIP", "area/.pruneway-deleting-7-1"), 0);

    write_file("area/COPY.ZIP", "a new upload");
    EXPECT_FALSE(put_back_file_deleted_in_part("area/COPY.ZIP", copy->device, copy->inode));
    EXPECT_EQ(read_file("area/.pruneway-deleting-7-1"), "the copy");

    ASSERT_EQ(unlink("area/COPY.ZIP"), 0);
    EXPECT_TRUE(put_back_file_deleted_in_part("area/COPY.ZIP", copy->device, copy->inode));
    EXPECT_EQ(read_file("area/COPY.ZIP"), "the copy");
    EXPECT_EQ(names_in("area"), (std::vector<std::string>{".pruneway-deleting-7-2", "COPY.ZIP"}));
    EXPECT_FALSE(put_back_file_deleted_in_part("area/COPY.ZIP", copy->device, copy->inode));
}

// True when the system grants this process a read lease on a file of the working directory.
bool leases_granted()
{
    write_file("probe", "");
    File probe(open("probe", O_RDONLY));
    bool granted = fcntl(probe.descriptor(), F_SETLEASE, F_RDLCK) == 0;
    probe.close();
    unlink("probe");
    return granted;
}

// A writer that holds the file open may write to it at any time: the file is kept.
TEST(StampedDelete, AFileThatSomeoneHoldsOpenForWritingIsKept)
{
    TemporaryDirectory directory;
    if (!leases_granted())
        GTEST_SKIP() << "the file system grants no lease";
    write_file("DIR1", "first");
    std::optional<FileStamp> read = plain_file_stamp("DIR1");
    ASSERT_TRUE(read);
    File writer(open("DIR1", O_WRONLY | O_APPEND));
    StampedDeletion deletion = delete_file_as_stamped("DIR1", *read);
    EXPECT_EQ(deletion.outcome, StampedDelete::kept_changed);
    EXPECT_EQ(deletion.kept_name, "DIR1");
    EXPECT_EQ(names_in("."), std::vector<std::string>{"DIR1"});
}

} // namespace
