// The program pruneway applying and undoing prune plans on a board in a temporary directory.
#include "common/program_contract.h"
#include "platform/directory_lock.h"
#include "pruning/journal_records.h"
#include "pruning/prune_journal.h"
#include "tests/pruning/prune_board.h"
#include "tests/support/program_run.h"
#include "tests/support/temporary_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The time limit of ten minutes becomes an alarm in the child, so that a hanging run gets a signal
// instead of holding up the tests for good.
ProgramRun run_pruneway(std::vector<std::string> arguments)
{
    return run_program(PRUNEWAY_PROGRAM, std::move(arguments), {.time_limit_seconds = 600});
}

// The plan is named relative to the working directory, as is the journal in undo, so both helpers
// work only while the test stands in the board's directory.
ProgramRun apply(std::vector<std::string> more = {})
{
    more.insert(more.begin(), "--apply-plan=plan.json");
    return run_pruneway(more);
}

ProgramRun undo()
{
    return run_pruneway({"--undo-plan=BBS_HOLD/BBS_PRUNE.LOG"});
}

// What the apply leaves beside the board: its holding directory and the directory's lock.
const std::vector<std::string> apply_leavings{"BBS_HOLD", "BBS_DIRS.LCK", "plan.json"};

// A moved file is expected under its area's key with its bare file name: with the board in /b and
// the area key 2, /b/files/X.ZIP is looked for at /b/BBS_HOLD/2/X.ZIP.
std::string held_path(const Board& board, const BoardCopy& copy)
{
    return board.directory + "/BBS_HOLD/" + copy.area_key + "/" +
           fs::path(copy.path).filename().string();
}

// The listing without the entry lines (and their continuation lines) of the copies.
std::string without_entries(std::string listing, const std::vector<const BoardCopy*>& copies)
{
    for (const BoardCopy* copy : copies) {
        // Every copy given must still have its entry in the text, byte for byte, which is why a
        // caller leaves out a copy whose entry has been edited.
        std::size_t at = listing.find(copy->entry->bytes + "\r\n");
        // The end starts behind the entry's own line end and moves past one more for each
        // continuation line, so an entry with 2 continuation lines loses 3 lines.
        std::size_t end = at + copy->entry->bytes.size() + 2;
        for (int line = 0; line < copy->entry->continuation_lines; ++line)
            end = listing.find("\r\n", end) + 2;
        listing.erase(at, end - at);
    }
    return listing;
}

// The copies of the board by the listing that holds their entries.
std::map<std::string, std::vector<const BoardCopy*>> copies_by_listing(const Board& board)
{
    // The pointers lead into the board's groups, so the board must outlive the map and its vectors
    // must not change meanwhile.
    std::map<std::string, std::vector<const BoardCopy*>> listings;
    for (const BoardGroup& group : board.groups)
        for (const BoardCopy& copy : group.copies)
            listings[copy.entry->listing].push_back(&copy);
    return listings;
}

// Gives each test a fresh board with a plan for 12 copies, whose entries stand in two listings,
// and a snapshot to compare with later. The tests run the real program on this board and judge it
// by its exit code, its printed lines and the files it leaves.
class PrunedBoard : public testing::Test {
  protected:
    // Members are built in this order, so the temporary directory is there before the board is
    // laid out and goes away last.
    TemporaryDirectory directory;
    Board board = lay_out_board(3, 6);
    std::map<std::string, TreeFile> before;

    void SetUp() override
    {
        write_plan(board, "plan.json");
        // The snapshot leaves out the plan, so each later tree that is compared with it must leave
        // out the plan too.
        before = tree_of(board.directory, {"plan.json"});
    }
};

TEST_F(PrunedBoard, DryRunPrintsEveryActionAndLeavesEveryByteAndTimeAsItWas)
{
    ProgramRun run = apply({"--dry-run"});
    EXPECT_EQ(run.exit_code, exit_code::success) << run.errors;
    const BoardCopy& copy = board.groups[0].copies[0];
    EXPECT_NE(run.output.find("would move: " + copy.path + " to " + held_path(board, copy) + "\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("would change listing: " + board.directory +
                              "/DIR2: 6 entries taken out\n"),
              std::string::npos);
    EXPECT_NE(run.output.find(
                  "dry run, nothing touched: 12 to move, 0 to delete, 0 to skip, 0 for review; 12 "
                  "listing entries to take out of 2 listings\n"),
              std::string::npos)
        << run.output;
    // Only the plan is left out here, unlike after a real apply, so a dry run that made a holding
    // directory or a lock file would fail this comparison.
    EXPECT_EQ(tree_of(board.directory, {"plan.json"}), before);
}

TEST_F(PrunedBoard, ApplyMovesThePlannedCopiesTakesOutTheirLinesAndUndoPutsAllBack)
{
    ProgramRun applied = apply();
    ASSERT_EQ(applied.exit_code, exit_code::success) << applied.output << applied.errors;
    EXPECT_NE(applied.output.find("12 moved, 0 deleted, 0 skipped, 0 for review; 12 listing "
                                  "entries taken out of 2 listings\n"),
              std::string::npos)
        << applied.output;
    for (const BoardGroup& group : board.groups) {
        EXPECT_TRUE(file_exists(group.kept.path));
        for (const BoardCopy& copy : group.copies) {
            EXPECT_FALSE(file_exists(copy.path)) << copy.path;
            // The snapshot is keyed by the path relative to the board's directory, while a copy
            // carries its full path.
            std::string relative = fs::relative(copy.path, board.directory).string();
            TreeFile held = tree_of(board.directory + "/BBS_HOLD/" + copy.area_key)
                                .at(fs::path(copy.path).filename().string());
            EXPECT_EQ(held, before.at(relative)) << "bytes, mode and time of " << copy.path;
        }
    }
    // Each listing is checked in two places: the rewritten one against the snapshot with the
    // entries cut out by the test itself, and the original that the apply put into the holding
    // directory against the snapshot as it is.
    for (const auto& [listing, copies] : copies_by_listing(board)) {
        std::string name = fs::path(listing).filename().string();
        EXPECT_EQ(read_file(listing), without_entries(before.at(name).bytes, copies)) << name;
        EXPECT_EQ(tree_of(board.directory + "/BBS_HOLD/LISTINGS/1").at(name), before.at(name));
    }
    // No planned copy has its entry in this listing, so the apply must leave its bytes alone.
    EXPECT_EQ(read_file("DIR1"), before.at("DIR1").bytes);

    ProgramRun undone = undo();
    EXPECT_EQ(undone.exit_code, exit_code::success) << undone.output << undone.errors;
    EXPECT_NE(undone.output.find("12 files and 2 listings restored, 0 skipped\n"),
              std::string::npos)
        << undone.output;
    // An undo may leave the holding directory and the lock file behind, so they are left out
    // together with the plan; everything else must match in bytes, mode and time.
    EXPECT_EQ(tree_of(board.directory, apply_leavings), before);
}

// A change made between the plan and the apply, to the first copy of the first group or to its
// listing entry, and the line that its skip prints.
struct ChangeCase {
    const char* name;
    // Works on the board after the plan was written, and gets the kept copy as well because one
    // case links to it.
    std::function<void(const BoardCopy& copy, const BoardCopy& kept)> change;
    std::string reason;
};

// Each case makes one change and names the reason expected for it; the word KEPT is filled in by
// the test, since the kept copy's path is known only once the board is laid out.
const std::vector<ChangeCase> change_cases{
    {"FileChanged", [](const BoardCopy& copy, const BoardCopy&) { append_to_file(copy.path, "!"); },
     "size changed since the plan"},
    {"FileReplaced",
     [](const BoardCopy& copy, const BoardCopy&) {
         // The new file is renamed over the old one, so path and bytes stay the same but the inode
         // is another one.
         write_file(copy.path + ".new", read_file(copy.path));
         rename((copy.path + ".new").c_str(), copy.path.c_str());
     },
     "replaced by another file since the plan"},
    {"FileDeleted", [](const BoardCopy& copy, const BoardCopy&) { unlink(copy.path.c_str()); },
     "gone since the plan"},
    {"FileNowTheKeptCopy",
     [](const BoardCopy& copy, const BoardCopy& kept) {
         // Both names now lead to one inode, so there is no second copy left that the kept one
         // could stand in for.
         unlink(copy.path.c_str());
         link(kept.path.c_str(), copy.path.c_str());
     },
     "the same file as the kept copy KEPT"},
    {"ListingEditedByHand",
     [](const BoardCopy& copy, const BoardCopy&) {
         std::string listing = read_file(copy.entry->listing);
         // The old bytes remain as the start of the longer line, so a plain search would still
         // find them; only a comparison of the whole line tells the edit.
         listing.replace(listing.find(copy.entry->bytes), copy.entry->bytes.size(),
                         copy.entry->bytes + " (edited)");
         write_file(copy.entry->listing, listing);
     },
     "listing line not found"},
};

class ChangedBoard : public PrunedBoard, public testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangedBoard, SkipsExactlyTheChangedAction)
{
    const BoardCopy& changed = board.groups[0].copies[0];
    GetParam().change(changed, board.groups[0].kept);
    // Taken after the change and before the apply, because the expected listing and the presence
    // of the file both start from the changed state.
    std::map<std::string, TreeFile> changed_tree = tree_of(board.directory, {"plan.json"});
    std::string reason = GetParam().reason;
    if (std::size_t at = reason.find("KEPT"); at != std::string::npos)
        reason.replace(at, 4, board.groups[0].kept.path);

    ProgramRun run = apply();
    EXPECT_EQ(run.exit_code, exit_code::actions_skipped) << run.output << run.errors;
    EXPECT_NE(run.output.find("skipped: " + changed.path + ": " + reason + "\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("11 moved, 0 deleted, 1 skipped"), std::string::npos) << run.output;
    std::string relative = fs::relative(changed.path, board.directory).string();
    // The count is 0 where the case deleted the copy and 1 otherwise, so equality means that the
    // apply neither took the skipped file away nor brought it back.
    EXPECT_EQ(tree_of(board.directory).count(relative), changed_tree.count(relative));
    std::vector<const BoardCopy*> taken_out;
    std::map<std::string, std::vector<const BoardCopy*>> listings = copies_by_listing(board);
    // The changed copy's entry stays in the listing even if only its file was changed. Of the 6
    // entries planned for DIR2, 5 are thus taken out.
    for (const BoardCopy* copy : listings.at(changed.entry->listing))
        if (copy != &changed)
            taken_out.push_back(copy);
    EXPECT_EQ(read_file(changed.entry->listing),
              without_entries(changed_tree.at("DIR2").bytes, taken_out));
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangedBoard, testing::ValuesIn(change_cases),
                         [](const testing::TestParamInfo<ChangeCase>& param_info) {
                             // GoogleTest takes only letters, digits and underscores in such a
                             // name, and each name once in a suite, so a new case needs a name of
                             // that form.
                             return std::string(param_info.param.name);
                         });

TEST_F(PrunedBoard, DeleteFilesThenUndoRestoresTheListingsOnlyAndSaysSo)
{
    ProgramRun applied = apply({"--delete-files"});
    ASSERT_EQ(applied.exit_code, exit_code::success) << applied.output << applied.errors;
    const BoardCopy& copy = board.groups[0].copies[0];
    EXPECT_NE(applied.output.find("deleted: " + copy.path + "\n"), std::string::npos);
    EXPECT_FALSE(file_exists(copy.path));
    // Nothing is held for a deleted copy, which is why the undo below can bring back the listings
    // but not the files.
    EXPECT_FALSE(file_exists(held_path(board, copy)));

    ProgramRun undone = undo();
    // A file that the apply deleted on request is reported but does not count as skipped, so the
    // exit code stays that of success.
    EXPECT_EQ(undone.exit_code, exit_code::success) << undone.output << undone.errors;
    EXPECT_NE(undone.output.find("not restored: " + copy.path +
                                 ": deleted by the apply (--delete-files); its listing entry is "
                                 "restored\n"),
              std::string::npos)
        << undone.output;
    EXPECT_NE(undone.output.find("0 files and 2 listings restored"), std::string::npos);
    for (const char* listing : {"DIR1", "DIR2", "DIR3"})
        EXPECT_EQ(tree_of(board.directory).at(listing), before.at(listing)) << listing;
}

TEST_F(PrunedBoard, UndoLeavesAListingChangedSinceAndAFileWhosePlaceIsTaken)
{
    ASSERT_EQ(apply().exit_code, exit_code::success);
    // The added line makes the listing differ from what the apply wrote, so putting the original
    // back would lose the new upload's entry.
    append_to_file("DIR2", "NEW.ZIP  5  12-26-26  Uploaded after the apply\r\n");
    const BoardCopy& taken = board.groups[1].copies[1];
    // The held file's old path is occupied again, and an undo that simply renamed the held file
    // back would replace this upload.
    write_file(taken.path, "a new upload");

    ProgramRun undone = undo();
    EXPECT_EQ(undone.exit_code, exit_code::actions_skipped) << undone.output << undone.errors;
    EXPECT_NE(undone.output.find("skipped: " + board.directory +
                                 "/DIR2: listing changed since the apply wrote it; its original "
                                 "stays as " +
                                 board.directory + "/BBS_HOLD/LISTINGS/1/DIR2\n"),
              std::string::npos)
        << undone.output;
    EXPECT_NE(undone.output.find("skipped: " + taken.path +
                                 ": its place is taken; the file stays as " +
                                 held_path(board, taken) + "\n"),
              std::string::npos)
        << undone.output;
    // Both newer things must survive the undo, and the listing's original must still lie in the
    // holding directory for someone to merge by hand.
    EXPECT_TRUE(read_file("DIR2").ends_with("Uploaded after the apply\r\n"));
    EXPECT_EQ(read_file(taken.path), "a new upload");
    EXPECT_EQ(tree_of(board.directory + "/BBS_HOLD/LISTINGS/1").at("DIR2"), before.at("DIR2"));
    // One refused listing does not hold up the others: DIR3 was not touched since the apply and is
    // put back in full.
    EXPECT_EQ(tree_of(board.directory).at("DIR3"), before.at("DIR3"));
}

TEST_F(PrunedBoard, ARewrittenListingKeepsTheOwnerThatTheBoardWritesItAs)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root gives a file to another user";
    const uid_t board_user = 65534;
    const gid_t board_group = 65534;
    // The program runs as root here, and a file that root creates belongs to root, so a listing
    // rewritten through a new file keeps this owner only if the owner is set again.
    ASSERT_EQ(chown("DIR2", board_user, board_group), 0);
    ASSERT_EQ(apply().exit_code, exit_code::success);
    struct stat listing {};
    ASSERT_EQ(stat("DIR2", &listing), 0);
    EXPECT_EQ(listing.st_uid, board_user);
    EXPECT_EQ(listing.st_gid, board_group);
    // The mask drops the file type bits from the mode and leaves the permissions with the set-id
    // and sticky bits.
    EXPECT_EQ(listing.st_mode & 07777, before.at("DIR2").permission_bits);
}

TEST_F(PrunedBoard, AnOutputThatCannotBeWrittenIsAFailure)
{
    // The output goes to /dev/full, where every write fails for lack of space. A dry run exists
    // for what it prints, so losing that text has to show in the exit code.
    ProgramRun run = run_program(PRUNEWAY_PROGRAM, {"--apply-plan=plan.json", "--dry-run"},
                                 {.output = StandardOutput::full_device});
    EXPECT_EQ(run.exit_code, exit_code::failure);
    EXPECT_EQ(run.errors, "pruneway: standard output: No space left on device\n");
}

TEST_F(PrunedBoard, RefusesAnotherDirectoryAHeldLockAndOptionsThatDoNotGo)
{
    fs::create_directory("elsewhere");
    // The child inherits the working directory, and the program compares it with the listing
    // directory named in the plan. The test must step back out before the next runs, which name
    // the plan relative to the board.
    chdir("elsewhere");
    ProgramRun elsewhere = run_pruneway({"--apply-plan=../plan.json"});
    chdir("..");
    EXPECT_EQ(elsewhere.exit_code, exit_code::usage_error);
    EXPECT_EQ(elsewhere.errors,
              "pruneway: " + board.directory + "/plan.json is a plan for the listing directory " +
                  board.directory + ", not for " + board.directory + "/elsewhere\n");
    {
        // The test process holds the lock while the program runs; the block ends the lock's life
        // before the option cases, so that their refusals have to come from the options alone.
        DirectoryLock lock(lock_file_name);
        ProgramRun locked = apply();
        EXPECT_EQ(locked.exit_code, exit_code::failure);
        EXPECT_NE(locked.errors.find("pruneway: "), std::string::npos);
    }
    // Each line either joins options that exclude one another or, as with the lone --dry-run,
    // lacks the plan that it needs.
    for (std::vector<std::string> line :
         {std::vector<std::string>{"--apply-plan=plan.json", "--holding=H", "--delete-files"},
          {"--dry-run"},
          {"--batch", "--apply-plan=plan.json"},
          {"--apply-plan=plan.json", "--undo-plan=J"}}) {
        ProgramRun refused = run_pruneway(line);
        EXPECT_EQ(refused.exit_code, exit_code::usage_error) << line.back() << refused.errors;
    }
    // The names left out are the plan and what the test itself brought about. The holding
    // directory is not among them, so a refused run that created it would fail here.
    EXPECT_EQ(tree_of(board.directory, {"plan.json", "BBS_DIRS.LCK", "elsewhere"}), before);
}

// The example board that keeps FILES.BBS, with the files of the README's walk through it made.
void lay_out_example_board()
{
    // EXAMPLES has to expand to a string literal, since it is joined with the path beside it at
    // compile time.
    fs::copy(EXAMPLES "/files-bbs", ".", fs::copy_options::recursive);
    write_file("archive/PKZ204G.EXE", "PKZIP 2.04g\n");
    fs::copy_file("archive/PKZ204G.EXE", "utils/PKZ204G.EXE");
    write_file("archive/ARJ241A.EXE", "ARJ 2.41a\n");
    fs::copy_file("archive/ARJ241A.EXE", "games/ARJ241A.EXE");
    // These two share only their name: their bytes differ, unlike the two pairs made above by
    // copying.
    write_file("utils/LIST77A.ZIP", "LIST 7.7a\n");
    write_file("games/LIST77A.ZIP", "LIST 7.7a, another build\n");
}

TEST(PlanOfPairscan, IsAppliedAndUndoneOnTheExampleBoard)
{
    TemporaryDirectory directory;
    lay_out_example_board();
    ProgramRun planned =
        run_pruneway({"--batch", "--areas=areas.map", "--plan=plan.json", "--protect=3"});
    ASSERT_EQ(planned.exit_code, exit_code::success) << planned.errors;
    // The plan is not among these names, so the comparison after the undo also requires that
    // plan.json came through unchanged.
    const std::vector<std::string> leavings{"BBS_HOLD", "BBS_DIRS.LCK"};
    std::map<std::string, TreeFile> before = tree_of(directory.path(), leavings);
    std::string listing_before = read_file("utils/FILES.BBS");

    ProgramRun applied = apply();
    EXPECT_EQ(applied.exit_code, exit_code::success) << applied.output << applied.errors;
    EXPECT_NE(applied.output.find("for review: " + directory.path() +
                                  "/games/ARJ241A.EXE: protected area\n"),
              std::string::npos)
        << applied.output;
    EXPECT_NE(applied.output.find("1 moved, 0 deleted, 0 skipped, 2 for review; 1 listing entry "
                                  "taken out of 1 listing\n"),
              std::string::npos);
    EXPECT_FALSE(file_exists("utils/PKZ204G.EXE"));
    EXPECT_EQ(read_file("BBS_HOLD/2/PKZ204G.EXE"), "PKZIP 2.04g\n");
    std::string expected_listing = listing_before;
    std::size_t entry = expected_listing.find("PKZ204G.EXE");
    // Cuts from the file name through the line feed that ends its line: an entry at 40 whose line
    // feed is at 75 loses 75 + 1 - 40 = 36 bytes.
    expected_listing.erase(entry, expected_listing.find('\n', entry) + 1 - entry);
    EXPECT_EQ(read_file("utils/FILES.BBS"), expected_listing);

    ProgramRun undone = undo();
    EXPECT_EQ(undone.exit_code, exit_code::success) << undone.output << undone.errors;
    EXPECT_EQ(tree_of(directory.path(), leavings), before);
}

// After an apply cut short anywhere: every copy in its area or in the holding directory with
// its bytes, every listing whole (as it was, or without every entry of its copies), and the
// journal readable.
void expect_nothing_lost(const Board& board, const std::map<std::string, TreeFile>& before)
{
    for (const BoardGroup& group : board.groups)
        for (const BoardCopy& copy : group.copies) {
            bool in_area = file_exists(copy.path);
            bool held = file_exists(held_path(board, copy));
            // Exactly one of the two places must have the file: neither would mean a lost copy,
            // both a move done halfway.
            EXPECT_NE(in_area, held) << copy.path;
            std::string relative = fs::relative(copy.path, board.directory).string();
            EXPECT_EQ(read_file(in_area ? copy.path : held_path(board, copy)),
                      before.at(relative).bytes);
        }
    for (const auto& [listing, copies] : copies_by_listing(board)) {
        std::string bytes = read_file(listing);
        const std::string& original = before.at(fs::path(listing).filename().string()).bytes;
        // A listing with only some of its copies' entries gone matches neither side, so a rewrite
        // that was cut short is caught here.
        EXPECT_TRUE(bytes == original || bytes == without_entries(original, copies)) << listing;
    }
    std::string problem;
    std::optional<std::vector<nlohmann::json>> records =
        read_journal(board.directory + "/BBS_HOLD/BBS_PRUNE.LOG", problem);
    // A kill may come before the journal is created, so a missing journal is accepted, but one
    // that exists must be readable.
    ASSERT_TRUE(records || !file_exists("BBS_HOLD/BBS_PRUNE.LOG")) << problem;
    if (records) {
        // The last run may end in steps that were begun and never finished, and folding the
        // records has to cope with that.
        EXPECT_NO_THROW(runs_of(*records));
    }
}

TEST(InterruptedApply, KilledAtThirtyMomentsLosesNothingAndGoesOnWhereItStopped)
{
    TemporaryDirectory directory;
    Board board = lay_out_board(11, 100, 16); // a thousand copies in ten listings
    write_plan(board, "plan.json");
    std::map<std::string, TreeFile> before = tree_of(board.directory, {"plan.json"});
    // An undisturbed apply is timed to scale the kill moments to the machine, then undone so that
    // the first kill starts from the untouched board.
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(apply().exit_code, exit_code::success);
    auto apply_time = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(undo().exit_code, exit_code::success);
    ASSERT_EQ(tree_of(board.directory, apply_leavings), before);

    constexpr std::uint32_t seed = 20261226;
    std::cout << "kill moments from seed " << seed << "\n";
    // With a measured apply of 3 seconds each delay lies between 0 and 200 milliseconds. The seed
    // repeats the random sequence, but the delays made from it still depend on the measured time.
    std::mt19937 random(seed);
    // Fifteen kills take each half of the moments less time than a whole apply.
    std::uniform_int_distribution<long> delay_microseconds(
        0, std::chrono::duration_cast<std::chrono::microseconds>(apply_time).count() / 15);
    // Except after the fifteenth kill nothing is undone between the rounds, so each start has to
    // pick up the state that the kill before it left.
    for (int kill_number = 1; kill_number <= 30; ++kill_number) {
        StartedProgram started = start_program(PRUNEWAY_PROGRAM, {"--apply-plan=plan.json"});
        std::this_thread::sleep_for(std::chrono::microseconds(delay_microseconds(random)));
        kill(started.process, SIGKILL);
        // Waits until the killed process is really gone; otherwise the checks could look at the
        // board while it still changes.
        finish_program(started);
        SCOPED_TRACE("after kill " + std::to_string(kill_number));
        expect_nothing_lost(board, before);
        // Halfway through, the undo has to work from an interrupted state. It also sets the board
        // back, so the other fifteen kills strike from the beginning again.
        if (kill_number == 15) {
            ProgramRun undone = undo();
            EXPECT_EQ(undone.exit_code, exit_code::success) << undone.output << undone.errors;
            EXPECT_EQ(tree_of(board.directory, apply_leavings), before);
        }
    }
    ProgramRun resumed = apply();
    EXPECT_EQ(resumed.exit_code, exit_code::success) << resumed.output << resumed.errors;
    // After an apply that ran to its end the original listing is no longer acceptable: every
    // planned entry must be out, whichever of the runs removed it.
    for (const auto& [listing, copies] : copies_by_listing(board))
        EXPECT_EQ(read_file(listing),
                  without_entries(before.at(fs::path(listing).filename().string()).bytes, copies));
    expect_nothing_lost(board, before);
    ProgramRun undone = undo();
    EXPECT_EQ(undone.exit_code, exit_code::success) << undone.output << undone.errors;
    EXPECT_EQ(tree_of(board.directory, apply_leavings), before);
}

} // namespace
