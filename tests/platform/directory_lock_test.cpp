#include "platform/directory_lock.h"

#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace {

TEST(DirectoryLock, OneRunHoldsTheDirectoryUntilItsLockEnds)
{
    TemporaryDirectory directory;
    {
        DirectoryLock first("BBS_DIRS.LCK");
        EXPECT_EQ(first.outcome(), LockOutcome::held);
        EXPECT_TRUE(held_lock_descriptor().has_value());
        DirectoryLock second("bbs_dirs.lck");
        EXPECT_EQ(second.outcome(), LockOutcome::held_by_another_run);
    }
    EXPECT_FALSE(held_lock_descriptor().has_value());
    DirectoryLock after("BBS_DIRS.LCK");
    EXPECT_EQ(after.outcome(), LockOutcome::held);
    EXPECT_TRUE(file_exists("BBS_DIRS.LCK"));
}

TEST(DirectoryLock, ALockFileThatIsALinkOrCannotBeMadeIsAFailure)
{
    TemporaryDirectory directory;
    std::filesystem::create_symlink("elsewhere", "BBS_DIRS.LCK");
    DirectoryLock through_link("BBS_DIRS.LCK");
    EXPECT_EQ(through_link.outcome(), LockOutcome::failed);
    EXPECT_EQ(through_link.error_number(), ELOOP);
    EXPECT_FALSE(file_exists("elsewhere"));
    DirectoryLock without_directory("no/BBS_DIRS.LCK");
    EXPECT_EQ(without_directory.outcome(), LockOutcome::failed);
    EXPECT_EQ(without_directory.error_number(), ENOENT);
}

} // namespace
