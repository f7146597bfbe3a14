/*
 * Checks what an export path may name before a run writes to it: no directory, link or special
 * file, no file of the run, no listing, no area map, and no second export of the same file. Each
 * test sets up real files, links and directories, turns lists of paths into export requests and
 * compares the text that the check returns, where an empty text lets the exports go ahead. The
 * relative paths work because the temporary directory is the working directory while its object
 * lives, so it is the first thing each test makes. The links and odd spellings are there because
 * one file can be reached by several paths.
 */
#include "common/export_targets.h"

#include "platform/path_identity.h"
#include "tests/support/temporary_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {
constexpr ExportFormat formats[] = {ExportFormat::csv, ExportFormat::json, ExportFormat::text};

// Exports to the paths, as --csv, --json and --text in that order.
std::vector<ExportFile> exports_to(const std::vector<std::string>& paths)
{
    std::vector<ExportFile> files;
    // The loop is bounded by the paths alone and formats has three entries, so a case may hold at
    // most three paths.
    for (std::size_t index = 0; index < paths.size(); ++index)
        files.push_back({formats[index], paths[index]});
    return files;
}

struct Case {
    // At least one path, since the last one labels a failed case.
    std::vector<std::string> paths;
    // The exact text, which repeats the option and the path as they were spelled in the request.
    std::string problem;
};

void expect_problems(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(export_files_problem(exports_to(c.paths)), c.problem) << c.paths.back();
}

TEST(ExportTargets, NothingButARegularFileMayStandAtAnExportsPath)
{
    TemporaryDirectory directory;
    std::filesystem::create_directory("out");
    // Unlike the filesystem calls, which throw, mkfifo tells of a failure only by its result, so
    // it is asserted.
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    // The link is refused for being a link, whatever standard output happens to be when the test
    // runs.
    std::filesystem::create_symlink("/proc/self/fd/1", "stdout");
    // The same link serves two cases: as the export's own name it is refused, but as the directory
    // part of linked-out/new.txt it is accepted.
    std::filesystem::create_directory_symlink("out", "linked-out");
    // An earlier export is a regular file and may be replaced, so old.csv gives no problem.
    write_file("old.csv", "an earlier export");
    expect_problems({
        {{"out"}, "--csv=out names a directory, not a file"},
        {{"new.csv", "./out"}, "--json=./out names a directory, not a file"},
        {{"linked-out"}, "--csv=linked-out is a symbolic link, not a regular file"},
        {{"stdout"}, "--csv=stdout is a symbolic link, not a regular file"},
        {{"pipe"}, "--csv=pipe is a FIFO, not a regular file"},
        {{"/dev/null"}, "--csv=/dev/null is a device, not a regular file"},
        {{"old.csv", "new.json", "linked-out/new.txt"}, ""},
        {{"missing/new.csv"}, ""}, // found out when it is written
    });
}

TEST(ExportTargets, NoExportReplacesAFileOfTheRunHoweverItIsSpelled)
{
    TemporaryDirectory directory;
    std::filesystem::create_directory("sub");
    // Leads back to the directory itself, so here/iname.fdx reaches INAME.FDX of the run, a file
    // that does not exist yet.
    std::filesystem::create_directory_symlink(".", "here");
    write_file("BBS_DIRS.DBF", "the table");
    // A second name for the table that shares nothing with the first, so only a comparison of the
    // files themselves can find it.
    std::filesystem::create_hard_link("BBS_DIRS.DBF", "sub/table");
    std::string program = this_program_path();
    // The programs' own files are protected beside the running program too, which here is the test
    // binary, so the expected texts are built from its directory.
    std::string beside_program = directory_of(program) + "/";
    const std::string uses = ", which the run itself uses";
    // The run's names match in any case, and the text gives the run's own spelling: bbs_dirs.dbf
    // is answered with BBS_DIRS.DBF. The last case shows the limits: a table name in another
    // directory, another extension, and a new name beside the program are all free.
    expect_problems({
        {{"bbs_dirs.dbf"}, "--csv=bbs_dirs.dbf would replace BBS_DIRS.DBF" + uses},
        {{"sub/table"}, "--csv=sub/table would replace BBS_DIRS.DBF" + uses},
        {{directory.path() + "/BBS_DIRS.DUP"},
         "--csv=" + directory.path() + "/BBS_DIRS.DUP would replace BBS_DIRS.DUP" + uses},
        {{"here/iname.fdx"}, "--csv=here/iname.fdx would replace INAME.FDX" + uses},
        {{"sub/../BBS_DIRS.LCK"}, "--csv=sub/../BBS_DIRS.LCK would replace BBS_DIRS.LCK" + uses},
        {{"Bbs_Dirs.Bak"}, "--csv=Bbs_Dirs.Bak would replace BBS_DIRS.BAK" + uses},
        {{"x.csv", "PAIRSCAN.OVL"}, "--json=PAIRSCAN.OVL would replace PAIRSCAN.OVL" + uses},
        {{"./pairscan.exe"}, "--csv=./pairscan.exe would replace PAIRSCAN.EXE" + uses},
        {{program}, "--csv=" + program + " would replace " + program + uses},
        {{beside_program + "pairscan"},
         "--csv=" + beside_program + "pairscan would replace " + beside_program + "pairscan" +
             uses},
        {{beside_program + "pruneway"},
         "--csv=" + beside_program + "pruneway would replace " + beside_program + "pruneway" +
             uses},
        {{"sub/BBS_DIRS.DBF", "BBS_DIRS.JSON", beside_program + "pairscan.csv"}, ""},
    });
}

TEST(ExportTargets, TwoExportsOfOneFileAreAProblemHoweverItIsSpelled)
{
    TemporaryDirectory directory;
    std::filesystem::create_directory("out");
    std::filesystem::create_directory_symlink(".", "here");
    write_file("a.csv", "an earlier export");
    // Two existing names of one file, in different directories.
    std::filesystem::create_hard_link("a.csv", "out/b.csv");
    std::string absolute = directory.path() + "/x.csv";
    // The text names the options of both exports but only the later path: x.csv at index 0 and
    // here/x.csv at index 2 give --csv, --text and here/x.csv. Unlike the run's own names, x.csv
    // and X.csv count as two files.
    expect_problems({
        {{"x.csv", absolute}, "--csv and --json name the same file " + absolute},
        {{"x.csv", "y.json", "here/x.csv"}, "--csv and --text name the same file here/x.csv"},
        {{"a.csv", "out/b.csv"}, "--csv and --json name the same file out/b.csv"},
        {{"x.csv", "X.csv", "out/x.csv"}, ""},
    });
}

TEST(ExportTargets, NoExportReplacesAListingHoweverItIsSpelled)
{
    TemporaryDirectory directory;
    std::filesystem::create_directory("sub");
    std::filesystem::create_directory_symlink(".", "here");
    write_file("GAMES.LST", "a listing");
    std::filesystem::create_hard_link("GAMES.LST", "sub/games");
    // dir5 is never created, so it has to be matched by its name in any case, while GAMES.LST
    // exists and can also be matched through its hard link.
    const std::vector<std::string> listings = {"dir5", "GAMES.LST"};
    const Case cases[] = {
        {{"dir5"}, "--csv=dir5 would replace the listing dir5"},
        {{"./Dir5"}, "--csv=./Dir5 would replace the listing dir5"},
        {{"x.csv", "sub/../DIR5"}, "--json=sub/../DIR5 would replace the listing dir5"},
        {{directory.path() + "/dir5"},
         "--csv=" + directory.path() + "/dir5 would replace the listing dir5"},
        {{"here/games.lst"}, "--csv=here/games.lst would replace the listing GAMES.LST"},
        {{"sub/games"}, "--csv=sub/games would replace the listing GAMES.LST"},
        {{"sub/dir5", "dir50", "GAMES.LST.csv"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(export_over_listing_problem(exports_to(c.paths), listings), c.problem)
            << c.paths.back();
}

TEST(ExportTargets, NoExportReplacesTheAreaMapHoweverItIsSpelled)
{
    TemporaryDirectory directory;
    std::filesystem::create_directory("maps");
    write_file("maps/areas.map", "1\tfiles/one\n");
    // The map under another name in another directory, which a comparison of the paths would miss.
    std::filesystem::create_hard_link("maps/areas.map", "board.map");
    const std::string reads = ", which the run reads";
    // The last case passes because areas.map in the working directory is not the map in maps,
    // though the name is the same.
    const Case cases[] = {
        {{"maps/areas.map"},
         "--csv=maps/areas.map would replace the area map maps/areas.map" + reads},
        {{"x.csv", "maps/../maps/areas.map"},
         "--json=maps/../maps/areas.map would replace the area map maps/areas.map" + reads},
        {{"board.map"}, "--csv=board.map would replace the area map maps/areas.map" + reads},
        {{"areas.map", "maps/areas.csv"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(export_over_area_map_problem(exports_to(c.paths), "maps/areas.map"), c.problem)
            << c.paths.back();
    // Without an area map there is nothing to protect, so the path refused above is accepted.
    EXPECT_EQ(export_over_area_map_problem(exports_to({"maps/areas.map"}), ""), "");
}

TEST(ExportTargets, WithoutListingsOfItsOwnARunKeepsOffEveryFileThatTheNamesModeWouldRead)
{
    TemporaryDirectory directory;
    // A mix of names that the names mode would take as listings and names that it would pass over,
    // all present on disk.
    for (const char* name : {"dir1", "DIR2", "games.lst", "BBS_DIRS.DBF", "bbs_dupes.csv",
                             "pairscan.ovl", "setup.exe", "file_id.diz", ".hidden"})
        write_file(name, "x");
    std::filesystem::create_directory("sub");
    const std::string listing = ", which the names mode would read as a listing (export to a "
                                "name that begins with BBS_, or elsewhere)";
    // What counts here is the files on disk, so Dir1 is answered with the spelling found there,
    // dir1. In the last case dir3 does not exist and sub/dir1 lies outside the working directory,
    // so neither would replace anything.
    const Case cases[] = {
        {{"Dir1"}, "--csv=Dir1 would replace dir1" + listing},
        {{"x.csv", "./DIR2"}, "--json=./DIR2 would replace DIR2" + listing},
        {{"sub/../games.lst"}, "--csv=sub/../games.lst would replace games.lst" + listing},
        {{"bbs_dupes.csv", "setup.exe", "file_id.diz"}, ""},
        {{".hidden", "dir3", "sub/dir1"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(export_over_listing_files_problem(exports_to(c.paths)), c.problem)
            << c.paths.back();
}
} // namespace
