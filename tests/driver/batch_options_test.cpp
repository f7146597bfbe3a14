/*
 * Checks how the batch options become the settings of a run: the naming mode, the listings to
 * convert and the problem that stops the run before it starts. The options first go through the
 * real command line reader and then to batch_run_options, which looks at the working directory.
 * Which files a test creates therefore matters as much as the options that it gives. Export paths
 * are checked against the list of listings, or against the files on disk when there is no such
 * list.
 */
#include "frontend/driver/batch_options.h"

#include "frontend/driver/command_line.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {
BatchOptions options_of(std::vector<const char*> arguments)
{
    // The reader expects the program name first, and --batch selects the mode whose options are
    // returned.
    arguments.insert(arguments.begin(), {"pruneway", "--batch"});
    PrunewayCommandLine line =
        read_pruneway_command_line(static_cast<int>(arguments.size()), arguments.data());
    // A mistyped option fails here and not as a puzzling result of the later step.
    EXPECT_EQ(line.usage_problem, "");
    return line.batch;
}

std::vector<std::string> dir_listings(int first, int last)
{
    std::vector<std::string> names;
    // Both ends are included, and the names are lower case as the run lists them, whatever the
    // files are called.
    for (int number = first; number <= last; ++number)
        names.push_back("dir" + std::to_string(number));
    return names;
}

class BatchRunOptionsTest : public ::testing::Test {
  protected:
    TemporaryDirectory directory;
};

// The range ends at the highest number that the DIRxx mode would open: a name in any case, but
// without leading zeros, past 999 or with more after the digits it would not open.
TEST_F(BatchRunOptionsTest, TheRangeEndsAtTheHighestDirxxListingPresent)
{
    for (const char* name : {"DIR3", "Dir12", "dir040", "DIR1000", "DIR13.BAK", "dirt", "DIR"})
        write_file(name, "listing");
    // A fitting name with a higher number, but a directory is no listing, so the range still ends
    // at 12.
    std::filesystem::create_directory("dir20");
    BatchRunOptions run = batch_run_options(options_of({"--start=2"}));
    EXPECT_EQ(run.usage_problem, "");
    // Numbers without a file are kept in the range: only 3 and 12 exist, yet every name from dir2
    // to dir12 is listed.
    EXPECT_EQ(run.run.listing_list, dir_listings(2, 12));
    EXPECT_EQ(run.run.first_directory_number, 2);
}

TEST_F(BatchRunOptionsTest, WithoutADirxxListingFromStartUpTheEndMustBeGiven)
{
    // Below the start of 4, so it cannot serve as the end of the range.
    write_file("DIR3", "listing");
    EXPECT_EQ(batch_run_options(options_of({"--start=4"})).usage_problem,
              "no DIRxx listing from dir4 up in the working directory: give --end=N");
    // A given end is taken as it is, though none of the three listings exists.
    BatchRunOptions given = batch_run_options(options_of({"--start=4", "--end=6"}));
    EXPECT_EQ(given.usage_problem, "");
    EXPECT_EQ(given.run.listing_list, dir_listings(4, 6));
}

TEST_F(BatchRunOptionsTest, TheOtherModesListTheirListingsAsTheInteractiveRun)
{
    // Only the first is a listing; the others are a file of the run, a program file and a
    // description file, which the names mode leaves out.
    for (const char* name : {"GAMES.LST", "BBS_DIRS.LCK", "PAIRSCAN.OVL", "FILE_ID.DIZ"})
        write_file(name, "listing");
    BatchRunOptions names = batch_run_options(options_of({"--naming=names", "--delete"}));
    EXPECT_EQ(names.run.naming_mode, NamingMode::names);
    EXPECT_EQ(names.run.listing_list, std::vector<std::string>{"GAMES.LST"});
    EXPECT_EQ(names.run.first_directory_number, 1);
    EXPECT_EQ(names.run.delete_listings, DeleteListings::yes);
    BatchRunOptions one_file = batch_run_options(options_of({"--naming=one-file", "--header=w"}));
    // The name is fixed in this mode and is listed without such a file being present.
    EXPECT_EQ(one_file.run.listing_list, std::vector<std::string>{"pcbfiles.lst"});
    EXPECT_EQ(one_file.run.header_layout, wolkin_layout);
}

TEST_F(BatchRunOptionsTest, AnExportMayNotReplaceAListingOfTheRun)
{
    std::filesystem::create_directory("out");
    write_file("DIR2", "listing");
    // DIR2 on disk ends the range, so dir2 belongs to the run, and the export is refused although
    // it is spelled in another case.
    EXPECT_EQ(batch_run_options(options_of({"--text=./Dir2"})).usage_problem,
              "--text=./Dir2 would replace the listing dir2");
    // The given end brings dir5 into the run, so its name is refused before any such file exists.
    EXPECT_EQ(batch_run_options(options_of({"--end=5", "--csv=dir5"})).usage_problem,
              "--csv=dir5 would replace the listing dir5");
    write_file("GAMES.LST", "listing");
    EXPECT_EQ(batch_run_options(options_of({"--naming=names", "--json=games.lst"})).usage_problem,
              "--json=games.lst would replace the listing GAMES.LST");
    // The range ends at 2 again, which leaves dir6 free, and out/dir2 lies in another directory.
    EXPECT_EQ(batch_run_options(options_of({"--csv=out/dir2", "--text=dir6"})).usage_problem, "");
}

TEST_F(BatchRunOptionsTest, TheDupeFinderAloneKeepsItsExportsOffEveryFileTheNamesModeWouldRead)
{
    for (const char* name : {"DIR2", "GAMES.LST", "BBS_DUPES.CSV"})
        write_file(name, "listing");
    const std::string listing = ", which the names mode would read as a listing (export to a "
                                "name that begins with BBS_, or elsewhere)";
    // A start of 0 converts no listings, so the files on disk are what is compared, and the text
    // shows the name found there, DIR2.
    EXPECT_EQ(batch_run_options(options_of({"--start=0", "--csv=dir2"})).usage_problem,
              "--csv=dir2 would replace DIR2" + listing);
    EXPECT_EQ(batch_run_options(options_of({"--start=0", "--text=./games.lst"})).usage_problem,
              "--text=./games.lst would replace GAMES.LST" + listing);
    // One name begins with BBS_ and the other has no file, so neither export would replace a
    // listing.
    EXPECT_EQ(batch_run_options(options_of({"--start=0", "--csv=BBS_DUPES.CSV", "--json=dir3"}))
                  .usage_problem,
              "");
}
} // namespace
