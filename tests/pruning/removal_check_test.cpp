/*
 * Tests the check made just before a copy is removed, and the reading of the plan that it works
 * from. Each parameter case writes a plan for one pair of equal files, reads it back, changes one
 * file of the pair and compares the problem text. The change must come after the plan, because the
 * plan records the state that the files are held against. An empty problem goes with a filled copy
 * in the result, any other problem with none.
 */
#include "pruning/removal_check.h"

#include "pruning/prune_plan.h"
#include "tests/pruning/prune_board.h"
#include "tests/support/temporary_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Rewrites the file with other bytes of the same size and gives it back its modification time,
// so that only its content tells the change.
void change_content_keeping_time(const std::string& path)
{
    struct stat before {};
    lstat(path.c_str(), &before);
    std::string bytes = read_file(path);
    // Flipping the lowest bit gives a different byte and keeps the length, so 0x41 becomes 0x40.
    // The file must not be empty, since its middle byte is used.
    bytes[bytes.size() / 2] ^= 1;
    write_file(path, bytes);
    // Writing has moved the modification time, so the old times are put back, in nanoseconds and
    // not rounded to seconds.
    timespec times[2] = {before.st_atim, before.st_mtim};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

struct CheckCase {
    const char* name;
    std::function<void(const std::string& copy, const std::string& kept)> change;
    std::string expected_problem; // KEPT stands for the kept copy's path
};

const std::vector<CheckCase> check_cases{
    {"UntouchedPairPasses", [](const std::string&, const std::string&) {}, ""},
    {"CopyDeleted", [](const std::string& copy, const std::string&) { unlink(copy.c_str()); },
     "gone since the plan"},
    {"CopyReplacedByTheSameBytes",
     [](const std::string& copy, const std::string&) {
         // Inode and modification time both change here; the expected text shows that the
         // replacement is reported ahead of the newer time.
         write_file(copy + ".new", read_file(copy));
         rename((copy + ".new").c_str(), copy.c_str());
     },
     "replaced by another file since the plan"},
    {"CopyNowAHardLinkOfTheKeptCopy",
     [](const std::string& copy, const std::string& kept) {
         unlink(copy.c_str());
         link(kept.c_str(), copy.c_str());
     },
     "the same file as the kept copy KEPT"},
    {"CopyNowASymbolicLink",
     [](const std::string& copy, const std::string& kept) {
         // The link leads to a file with the right bytes, so a check that followed it would see
         // nothing wrong with the content.
         unlink(copy.c_str());
         symlink(kept.c_str(), copy.c_str());
     },
     "now a symbolic link"},
    {"CopyNowAFifo",
     [](const std::string& copy, const std::string&) {
         // Opening a FIFO for reading waits for a writer, so the file type has to be looked at
         // before any content is read.
         unlink(copy.c_str());
         mkfifo(copy.c_str(), 0644);
     },
     "no longer a regular file"},
    {"CopyGrew", [](const std::string& copy, const std::string&) { append_to_file(copy, "x"); },
     "size changed since the plan"},
    {"CopyWrittenAgain",
     [](const std::string& copy, const std::string&) {
         // File times may advance in coarse steps; the pause makes sure that the second writing
         // gets a later time than the one in the plan.
         usleep(10000);
         write_file(copy, read_file(copy));
     },
     "modified since the plan"},
    {"CopyContentChangedItsTimeKept",
     [](const std::string& copy, const std::string&) { change_content_keeping_time(copy); },
     "content changed since the plan"},
    {"KeptCopyDeleted", [](const std::string&, const std::string& kept) { unlink(kept.c_str()); },
     "kept copy KEPT gone since the plan"},
    {"KeptCopyContentChangedItsTimeKept",
     [](const std::string&, const std::string& kept) { change_content_keeping_time(kept); },
     "kept copy KEPT content changed since the plan"},
};

class RemovalCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(RemovalCheck, PassesOnlyAnUnchangedPairOfEqualFiles)
{
    TemporaryDirectory directory;
    Board board = lay_out_board(2, 1, 100000);
    write_plan(board, "plan.json");
    PlanReading reading = read_prune_plan(board.directory + "/plan.json");
    ASSERT_TRUE(reading.plan) << reading.problem;
    // Refers into the plan held by reading, which therefore has to live until the check is done.
    const PlanAction& action = reading.plan->actions.at(0);
    GetParam().change(*action.copy.path, *action.kept->path);
    std::string expected = GetParam().expected_problem;
    if (std::size_t at = expected.find("KEPT"); at != std::string::npos)
        expected.replace(at, 4, *action.kept->path);
    CheckedRemoval check = check_removal(action);
    EXPECT_EQ(check.problem, expected);
    // The result carries the checked copy exactly when there is no problem, so a caller can rely
    // on either one.
    EXPECT_EQ(check.copy.has_value(), expected.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovalCheck, testing::ValuesIn(check_cases),
                         [](const testing::TestParamInfo<CheckCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

TEST(RemovalCheck, FilesOfOneHashThatDifferAreNeverTakenForEqual)
{
    TemporaryDirectory directory;
    Board board = lay_out_board(2, 1);
    write_plan(board, "plan.json");
    PlanReading reading = read_prune_plan(board.directory + "/plan.json");
    ASSERT_TRUE(reading.plan);
    // A copy of the action and not a reference, because the test alters its recorded time below.
    PlanAction action = reading.plan->actions.at(0);
    // The plan claims the kept copy's hash for a copy of other bytes.
    write_file(*action.copy.path, std::string(action.copy.size, 'z'));
    struct stat status {};
    lstat(action.copy.path->c_str(), &status);
    // With the size kept and the time brought up to the rewritten file, only the bytes can tell
    // the difference. A time of 12 s and 5 ns becomes 12000000005.
    action.copy.mtime_ns = status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec;
    CheckedRemoval check = check_removal(action);
    EXPECT_EQ(check.problem, "content changed since the plan");
}

TEST(PrunePlan, AFileThatIsNoPlanIsNamedWithWhy)
{
    TemporaryDirectory directory;
    // This file is sound JSON of another format, while the next one breaks off in the middle; the
    // two get different messages.
    write_file("plan.json", "{\"format\": \"something else\"}");
    write_file("torn.json", "{\"format\": ");
    EXPECT_EQ(read_prune_plan(directory.path() + "/plan.json").problem,
              directory.path() + "/plan.json: not a pairscan prune plan");
    EXPECT_TRUE(read_prune_plan(directory.path() + "/torn.json")
                    .problem.starts_with(directory.path() + "/torn.json: not a prune plan"));
    EXPECT_EQ(read_prune_plan(directory.path() + "/none.json").problem,
              directory.path() + "/none.json: No such file or directory");
}

} // namespace
