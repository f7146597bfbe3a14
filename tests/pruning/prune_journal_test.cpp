/*
 * Checks how the journal is read back: a last line cut short is passed over, a whole line that
 * does not parse is an error, and records fold into runs. Two of the tests go through a file in a
 * temporary directory, while the one on steps hands its records straight to runs_of. A failed read
 * shows as an empty optional with the reason in the problem text.
 */
#include "pruning/prune_journal.h"

#include "pruning/journal_records.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

namespace {

TEST(PruneJournal, ATornLastLineIsPassedOverAndCutOffBeforeTheNextRecord)
{
    TemporaryDirectory directory;
    std::string path = directory.path() + "/BBS_PRUNE.LOG";
    JournalRun run;
    run.plan_path = "/board/plan.json";
    run.plan_content = std::string(32, 'a');
    run.listing_directory = "/board";
    // The start record has its line end and counts; the second line breaks off inside its JSON and
    // has none, which marks it as torn.
    write_file(path, start_record(run).dump() + "\n" + "{\"record\":\"beg");

    std::string problem;
    std::optional<std::vector<nlohmann::json>> records = read_journal(path, problem);
    ASSERT_TRUE(records) << problem;
    EXPECT_EQ(records->size(), 1u);

    std::optional<JournalWriter> journal = open_journal(path, problem);
    ASSERT_TRUE(journal) << problem;
    // Left in the file, the torn bytes would run together with this record into one bad line; the
    // finished flag below shows that it was read back.
    EXPECT_EQ(append_record(*journal, run_finished_record()), 0);
    records = read_journal(path, problem);
    ASSERT_TRUE(records) << problem;
    std::vector<JournalRun> runs = runs_of(*records);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].plan_path, "/board/plan.json");
    EXPECT_TRUE(runs[0].finished);
}

TEST(PruneJournal, AWholeLineThatIsNoRecordMakesTheJournalUnreadable)
{
    TemporaryDirectory directory;
    // Written by its bare name and read by its full path, so the temporary directory has to be the
    // working directory.
    write_file("BBS_PRUNE.LOG", "{\"record\":\"finish\"}\nnot json\n");
    std::string problem;
    EXPECT_FALSE(read_journal(directory.path() + "/BBS_PRUNE.LOG", problem));
    EXPECT_EQ(problem, directory.path() + "/BBS_PRUNE.LOG: line 2 is no journal record");
}

TEST(PruneJournal, StepsReadBackAsTheyWereWrittenTheLastRecordOfAStepWinning)
{
    JournalRun written;
    written.disposal = CopyDisposal::delete_file;
    FileStep step{7, CopyDisposal::hold, "/a/X.ZIP", "/h/2/X.ZIP", 3, 99, StepState::begun};
    ListingStep listing{"/a/DIR2", "/h/LISTINGS/1/DIR2", {3, 5, 100, 42, 0}, 80, "ff", {},
                        {7},       StepState::begun};
    std::vector<nlohmann::json> records{start_record(written), file_step_record(step),
                                        listing_step_record(listing)};
    // The first records were made while both steps were begun, so the list now gets a second
    // record for the same file and the same listing, and runs_of must fold each pair into one
    // entry.
    step.state = StepState::done;
    listing.state = StepState::done;
    listing.written = FileStamp{3, 6, 80, 43, 0};
    records.push_back(file_step_record(step));
    records.push_back(listing_step_record(listing));
    records.push_back(skipped_record({8, "/a/Y.ZIP", "gone since the plan"}));
    records.push_back(undone_record());

    std::vector<JournalRun> runs = runs_of(records);
    ASSERT_EQ(runs.size(), 1u);
    const JournalRun& run = runs[0];
    EXPECT_EQ(run.disposal, CopyDisposal::delete_file);
    EXPECT_TRUE(run.undone);
    ASSERT_EQ(run.files.size(), 1u);
    EXPECT_EQ(run.files[0].state, StepState::done);
    EXPECT_EQ(run.files[0].held, "/h/2/X.ZIP");
    EXPECT_EQ(run.files[0].inode, 99u);
    ASSERT_EQ(run.listings.size(), 1u);
    EXPECT_EQ(run.listings[0].original, (FileStamp{3, 5, 100, 42, 0}));
    EXPECT_EQ(run.listings[0].written, (FileStamp{3, 6, 80, 43, 0}));
    EXPECT_EQ(run.listings[0].actions, std::vector<std::size_t>{7});
    ASSERT_EQ(run.skipped.size(), 1u);
    EXPECT_EQ(run.skipped[0].reason, "gone since the plan");
}

} // namespace
