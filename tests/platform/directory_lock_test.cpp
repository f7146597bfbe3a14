/*
 * Exercises the lock that keeps a second run out of a directory, and the shared lock with which
 * readers wait for a run to end. A DirectoryLock lasts as long as its object, so the tests end it
 * by a scope or by resetting a unique_ptr. wait_for_shared_lock takes a limit in seconds and gives
 * back an outcome. In each test the TemporaryDirectory is declared first, so it is also destroyed
 * last, after the locks.
 */
#include "platform/directory_lock.h"

#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

TEST(DirectoryLock, OneRunHoldsTheDirectoryUntilItsLockEnds)
{
    TemporaryDirectory directory;
    {
        DirectoryLock first("BBS_DIRS.LCK");
        EXPECT_EQ(first.outcome(), LockOutcome::held);
        EXPECT_TRUE(held_lock_descriptor().has_value());
        // Refused although both locks are in one process; the name differs in case only and still
        // has to mean the same file.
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
    // The link points at nothing, so following it while making the lock file would have created
    // elsewhere.
    EXPECT_FALSE(file_exists("elsewhere"));
    DirectoryLock without_directory("no/BBS_DIRS.LCK");
    EXPECT_EQ(without_directory.outcome(), LockOutcome::failed);
    EXPECT_EQ(without_directory.error_number(), ENOENT);
}

TEST(SharedLock, ReadersShareTheLockThatARunsLockKeepsOut)
{
    TemporaryDirectory directory;
    // The file has to be there beforehand, because a reader does not make it and would get
    // no_lock_file.
    write_file("BBS_DIRS.LCK", "");
    SharedLock first = wait_for_shared_lock("bbs_dirs.lck", 0);
    SharedLock second = wait_for_shared_lock("BBS_DIRS.LCK", 0);
    EXPECT_EQ(first.outcome, SharedLockOutcome::held);
    EXPECT_EQ(second.outcome, SharedLockOutcome::held);
    // Tried while first and second are still in scope: readers admit each other but not a run.
    EXPECT_EQ(DirectoryLock("BBS_DIRS.LCK").outcome(), LockOutcome::held_by_another_run);
}

TEST(SharedLock, WaitsWhileARunHoldsTheDirectoryAndGivesUpAfterItsTime)
{
    TemporaryDirectory directory;
    auto run = std::make_unique<DirectoryLock>("BBS_DIRS.LCK");
    ASSERT_EQ(run->outcome(), LockOutcome::held);
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(wait_for_shared_lock("BBS_DIRS.LCK", 0.2).outcome, SharedLockOutcome::timed_out);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
    // Ends the run about 100 ms into a wait that may last 30 s, so the waiter has to notice the
    // release. The thread uses run by reference and must be joined before run goes out of scope.
    std::thread run_ends([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        run.reset();
    });
    EXPECT_EQ(wait_for_shared_lock("BBS_DIRS.LCK", 30).outcome, SharedLockOutcome::held);
    run_ends.join();
}

TEST(SharedLock, NeverMakesTheLockFileNorWaitsOnAnotherKindOfFile)
{
    TemporaryDirectory directory;
    EXPECT_EQ(wait_for_shared_lock("BBS_DIRS.LCK", 30).outcome, SharedLockOutcome::no_lock_file);
    EXPECT_FALSE(file_exists("BBS_DIRS.LCK"));
    // Opening a FIFO for reading normally blocks until a writer comes, so a plain open would hang
    // here.
    ASSERT_EQ(mkfifo("BBS_DIRS.LCK", 0644), 0);
    EXPECT_EQ(wait_for_shared_lock("BBS_DIRS.LCK", 30).outcome,
              SharedLockOutcome::not_a_regular_file);
    std::filesystem::remove("BBS_DIRS.LCK");
    std::filesystem::create_symlink("elsewhere", "BBS_DIRS.LCK");
    SharedLock through_link = wait_for_shared_lock("BBS_DIRS.LCK", 30);
    EXPECT_EQ(through_link.outcome, SharedLockOutcome::failed);
    EXPECT_EQ(through_link.error_number, ELOOP);
}

} // namespace
