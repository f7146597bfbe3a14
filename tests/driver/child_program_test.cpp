#include "common/program_contract.h"
#include "platform/child_program.h"
#include "platform/shared_screen.h"
#include "tests/driver/stand_in.h"
#include "tests/support/screen_text.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

TextScreen& shared_screen()
{
    // Made on first use and kept until the process ends, so the tests share it and what one child
    // wrote stays for the next test.
    static TextScreen* screen = create_shared_screen();
    return *screen;
}

// Sets an environment variable for one test and puts the old value back afterwards.
class EnvironmentSetting {
  public:
    EnvironmentSetting(const char* name, const std::string& value) : name_(name)
    {
        // Copied at once, because the setenv below may make the returned pointer invalid.
        if (const char* old = std::getenv(name))
            old_value_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentSetting()
    {
        if (old_value_)
            setenv(name_, old_value_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would put the old value back a second time, perhaps over a newer setting.
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive this object.
    const char* name_;
    // Empty when the variable was not set, which is not the same as set to an empty text; the
    // destructor then removes it.
    std::optional<std::string> old_value_;
};

TEST(ChildProgram, GetsTheCommandTailAsItsOneArgumentAndWritesIntoTheSharedScreen)
{
    TemporaryDirectory directory;
    place_stand_in("pairscan.exe", 0755);
    // Cleared first, so that the text found below can only come from this child.
    fill_with_blanks(shared_screen());

    ChildEnd end = run_child_program("pairscan.exe", "PW7sl", shared_screen());
    ASSERT_TRUE(end.started);
    EXPECT_EQ(end.exit_status, 0);
    EXPECT_EQ(end.ending_signal, 0);

    auto notes = stand_in_run_notes();
    EXPECT_EQ(notes["arguments"], "1");
    EXPECT_EQ(notes["tail"], "PW7sl");
    EXPECT_EQ(notes["screen"], "yes");
    // The 27 is the length of the expected text.
    EXPECT_EQ(screen_text(shared_screen(), 17, 23, 27), "12 Suspects to BBS_DIRS.DUP");
}

TEST(ChildProgram, ShellCharactersInTheTailReachTheProgramUnchanged)
{
    TemporaryDirectory directory;
    place_stand_in("pairscan.exe", 0755);

    // A shell would end the command at the semicolon and create the file hacked; as a single
    // argument the tail arrives whole.
    ASSERT_TRUE(run_child_program("pairscan.exe", "PW7 ; touch hacked", shared_screen()).started);

    EXPECT_EQ(stand_in_run_notes()["tail"], "PW7 ; touch hacked");
    EXPECT_FALSE(file_exists("hacked"));
}

TEST(ChildProgram, AScreenThatIsNotSharedIsNotHandedOverEvenWhenOneWasHandedDown)
{
    TemporaryDirectory directory;
    place_stand_in("pairscan.exe", 0755);
    // Sets up the variable as if a parent had handed its screen to this program. The child would
    // inherit it with the environment unless it is taken out for a screen that is not shared.
    EnvironmentSetting handed_down(shared_screen_variable,
                                   std::to_string(*shared_screen_descriptor(shared_screen())));
    TextScreen private_screen;

    ASSERT_TRUE(run_child_program("pairscan.exe", "PW7", private_screen).started);

    EXPECT_EQ(stand_in_run_notes()["screen"], "no");
}

TEST(ChildProgram, ARunnableNameInTheWorkingDirectoryTakesNoHeedOfItsCase)
{
    TemporaryDirectory directory;
    place_stand_in("PAIRSCAN.EXE", 0755);

    ASSERT_TRUE(run_child_program("pairscan.exe", "PW7", shared_screen()).started);

    EXPECT_EQ(stand_in_run_notes()["tail"], "PW7");
}

TEST(ChildProgram, IsNotStartedFromThePathOrWithoutExecutePermissionOrWhenNoProgram)
{
    TemporaryDirectory directory;
    std::filesystem::create_directory("bin");
    place_stand_in("bin/pairscan.exe", 0755);
    // A search of PATH would find this runnable copy, so ENOENT shows that only the working
    // directory is looked at.
    EnvironmentSetting path("PATH", directory.path() + "/bin");

    ChildEnd from_path = run_child_program("pairscan.exe", "PW7", shared_screen());
    EXPECT_FALSE(from_path.started);
    EXPECT_EQ(from_path.start_error, ENOENT);

    // The file is now found, but has no execute permission.
    place_stand_in("pairscan.exe", 0644);
    ChildEnd not_executable = run_child_program("pairscan.exe", "PW7", shared_screen());
    EXPECT_FALSE(not_executable.started);
    EXPECT_EQ(not_executable.start_error, EACCES);
    write_file("pairscan.exe", "no program");
    // With the permission in place the start gets as far as the contents, which are no program;
    // without it the error would be EACCES again.
    std::filesystem::permissions("pairscan.exe", std::filesystem::perms(0755));
    EXPECT_EQ(run_child_program("pairscan.exe", "PW7", shared_screen()).start_error, ENOEXEC);
    EXPECT_TRUE(stand_in_run_notes().empty());
}

TEST(ChildProgram, TellsHowTheChildEnded)
{
    TemporaryDirectory directory;
    place_stand_in("pairscan.exe", 0755);
    write_file("stand_in_exit_status", "3");

    ChildEnd end = run_child_program("pairscan.exe", "PW7", shared_screen());

    EXPECT_TRUE(end.started);
    EXPECT_EQ(end.exit_status, 3);
    EXPECT_EQ(end.ending_signal, 0);
    EXPECT_EQ(end.interrupting_signal, 0);
}

// The stand-in sends SIGTERM to this program, which passes it on instead of ending; a child
// that ignores it is killed after the grace period.
TEST(ChildProgram, ASignalThatComesWhileTheChildRunsIsPassedOnToIt)
{
    for (bool child_ignores_it : {false, true}) {
        SCOPED_TRACE(child_ignores_it ? "ignored" : "taken");
        // Made anew in each pass, so that the notes and control files of the first do not reach
        // the second.
        TemporaryDirectory directory;
        place_stand_in("pairscan.exe", 0755);
        write_file("stand_in_signals_parent", "");
        if (child_ignores_it)
            write_file("stand_in_ignores_signals", "");

        ChildEnd end = run_child_program("pairscan.exe", "PW7", shared_screen());

        EXPECT_EQ(end.interrupting_signal, SIGTERM);
        // The signal that came and the one that ended the child are told apart: a child that
        // ignores SIGTERM ends by SIGKILL, while the interrupting signal stays SIGTERM.
        EXPECT_EQ(end.ending_signal, child_ignores_it ? SIGKILL : SIGTERM);
        pid_t child = std::stoi(stand_in_run_notes()["pid"]);
        // Signal 0 only asks whether the process exists. A child that had ended but was not waited
        // for would still be found, so this also shows that it was reaped.
        EXPECT_NE(kill(child, 0), 0) << "the child is gone";
        struct sigaction action {};
        // With no new action given, this only reads the present one.
        sigaction(SIGTERM, nullptr, &action);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << "the signal ends this program again";
    }
}

TEST(ChildProgram, RunsUnderTheDirectoryLockThatThisProgramHolds)
{
    TemporaryDirectory directory;
    place_stand_in("pairscan.exe", 0755);
    {
        // Held only within this block, so that the second part starts without a lock of its own.
        DirectoryLock lock(lock_file_name);
        ASSERT_EQ(lock.outcome(), LockOutcome::held);
        ASSERT_TRUE(run_child_program("pairscan.exe", "PW7", shared_screen()).started);
        EXPECT_EQ(stand_in_run_notes()["lock"], "held");
    }
    // Without a lock of its own to hand down, the child finds the lock of another run.
    int ready[2];
    // The pipe tells when the other process has its lock; without it the child below could start
    // too early and find the directory free.
    ASSERT_EQ(pipe(ready), 0);
    pid_t other_run = fork();
    if (other_run == 0) {
        DirectoryLock lock(lock_file_name);
        [[maybe_unused]] ssize_t written = write(ready[1], "!", 1);
        // Keeps the process, and with it the lock, alive until it is killed.
        pause();
        _exit(0);
    }
    char byte = 0;
    // Blocks until the byte arrives, which is written only after the lock was taken.
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_TRUE(run_child_program("pairscan.exe", "PW7", shared_screen()).started);
    EXPECT_EQ(stand_in_run_notes()["lock"], "refused");
    // Ended by SIGKILL, the copied process runs no destructors, so it does not clear away the
    // temporary directory that this test still uses. The wait then reaps it.
    kill(other_run, SIGKILL);
    waitpid(other_run, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
}

} // namespace
