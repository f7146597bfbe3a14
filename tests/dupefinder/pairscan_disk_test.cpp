// The program pairscan with an area map: the files on disk checked against the table, their
// findings in --disk-csv and in the exports, read back by Python's csv and json modules.
#include "tests/dupefinder/pairscan_runner.h"
#include "tests/dupefinder/table_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/one_core_only.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {
using Lines = std::vector<std::string>;

// Areas with a finding of every class that a program run shows: a missing file, an orphan
// that holds a listed file's content, a size that differs, a case clash, a FIFO, an area
// whose directory is not there and a directory that two areas share.
const std::string planted_map = "# areas of the planted board\n"
                                "1\tup\t\tUploads of the week\n"
                                "2\tgames\n"
                                "3\tcdrom\n"
                                "4\tgames/\n";

// Lays out the table, the map and the files so that the classes of finding can be told apart. The
// table's names are upper case and most files are lower case, so matching must ignore case. The
// directory cdrom is left out on purpose, which makes area 3 the one that cannot be checked.
void plant_board()
{
    write_table(
        {listed("GOOD", "ZIP", "1", "UPLOADS", "100"), listed("LOST", "ZIP", "1", "UPLOADS", "10"),
         listed("BIG", "ZIP", "1", "UPLOADS", "500"), listed("README", "TXT", "1", "UPLOADS", "30"),
         listed("PIPE", "DAT", "1", "UPLOADS", "1"), listed("GOOD", "ZIP", "2", "GAMES", "100"),
         listed("BIG", "ZIP", "2", "GAMES", "500"), listed("X", "ZIP", "3", "CDROM", "1"),
         listed("NEWS", "TXT", "4", "MORE", "5")});
    write_file("bbs_areas.map", planted_map);
    std::filesystem::create_directory("up");
    std::filesystem::create_directory("games");
    write_file("up/good.zip", std::string(100, 'a'));
    // Listed with 500 bytes but 600 long, while the file of the same name in games has the 500
    // listed.
    write_file("up/big.zip", std::string(600, 'b'));
    write_file("up/readme.txt", std::string(30, 'c'));
    // Two files fit the one listed README.TXT when case is ignored, and both have the listed 30
    // bytes, so size cannot decide. This needs a file system that tells case apart.
    write_file("up/README.TXT", std::string(30, 'd'));
    // A listed name that is no regular file. Opening a FIFO for reading waits for a writer, and
    // there is none here.
    mkfifo("up/pipe.dat", 0644);
    write_file("games/good.zip", std::string(100, 'a'));
    write_file("games/big.zip", std::string(500, 'e'));
    // In no listing, but with the bytes of good.zip: an orphan whose content is known.
    write_file("games/copy.zip", std::string(100, 'a'));
    // Listed for area 4, which shares the directory games with area 2, so it must not count as an
    // orphan of area 2.
    write_file("games/news.txt", std::string(5, 'f'));
}

const std::vector<std::string> disk_exports = {"PW7",
                                               "--areas",
                                               "bbs_areas.map",
                                               "--csv=bbs_dupes.csv",
                                               "--json=bbs_dupes.json",
                                               "--text=bbs_dupes.txt",
                                               "--disk-csv=bbs_disk.csv"};

Lines read_back_with_python()
{
    // Error output is joined to the lines, so a complaint of the script shows up in the failed
    // comparison.
    return command_output_lines(std::string(EXPORT_READER_PYTHON) + " " + DISK_READER_SCRIPT +
                                " bbs_dupes.csv bbs_dupes.json bbs_disk.csv 2>&1");
}

TEST(PairscanDiskCheck, FindsEachClassWherePlantedAndTheExportsAgreeWithEachOther)
{
    TemporaryDirectory directory;
    plant_board();
    ProgramRun run = run_pairscan(disk_exports);
    EXPECT_EQ(run.exit_code, 0);
    // An area without its directory is a warning and the run still succeeds. X.ZIP of that area is
    // therefore absent from the missing files below.
    EXPECT_EQ(run.errors, "pairscan: ./cdrom: No such file or directory; area 3 is not checked, "
                          "and none of its files counts as missing or orphan\n");
    // The last line gives the reclaimable bytes first by the listed sizes, 100 for GOOD and 500
    // for BIG, which makes 600. By content it is 100, because the two BIG files differ and only
    // the GOOD pair is the same.
    EXPECT_EQ(read_back_with_python(), (Lines{
                                           "missing 1 LOST.ZIP",
                                           "orphan 2 copy.zip",
                                           "size-mismatch 1 BIG.ZIP",
                                           "ambiguous 1 README.TXT",
                                           "not-a-file 1 PIPE.DAT",
                                           "unavailable 3 ",
                                           "1 BIG.ZIP size true",
                                           "1 BIG.ZIP size false",
                                           "2 GOOD.ZIP content true",
                                           "2 GOOD.ZIP content true",
                                           "same-content ./up/good.zip ./games/copy.zip "
                                           "./games/good.zip",
                                           "shared ./games 2 4",
                                           "reclaimable 600 100",
                                       }));
    // The area's name comes from the map here, "Uploads of the week", and not from the table,
    // which says UPLOADS.
    std::string text = read_file("bbs_dupes.txt");
    EXPECT_NE(text.find("\nmissing: 1\n  1  Uploads of the week  LOST.ZIP  ./up/LOST.ZIP\n"),
              std::string::npos);
    EXPECT_NE(text.find("\nReclaimable bytes confirmed by content: 100\n"), std::string::npos);
}

TEST(PairscanDiskCheck, GivesTheSameExportsOnEveryCoreAsOnOne)
{
    TemporaryDirectory directory;
    plant_board();
    const std::vector<std::string> names = {"bbs_dupes.csv", "bbs_dupes.json", "bbs_dupes.txt",
                                            "bbs_disk.csv"};
    ASSERT_EQ(run_pairscan(disk_exports).exit_code, 0);
    // The second run writes to the same names, so the first run's files are read into memory
    // before it starts.
    Lines on_all_cores;
    for (const std::string& name : names)
        on_all_cores.push_back(read_file(name));
    {
        // The block ends the life of one_core right after the second run.
        OneCoreOnly one_core;
        ASSERT_EQ(run_pairscan(disk_exports).exit_code, 0);
    }
    for (std::size_t index = 0; index < names.size(); ++index)
        EXPECT_EQ(read_file(names[index]), on_all_cores[index]) << names[index];
}

TEST(PairscanDiskCheck, WithoutAnAreaMapTheExportsHaveNoDiskFields)
{
    TemporaryDirectory directory;
    plant_board();
    ASSERT_EQ(run_pairscan({"PW7", "--csv=bbs_dupes.csv", "--json=bbs_dupes.json"}).exit_code, 0);
    // The header is compared up to its carriage return, so a disk column added at its end would
    // show.
    EXPECT_EQ(read_file("bbs_dupes.csv").substr(0, read_file("bbs_dupes.csv").find('\r')),
              "group,name,ext,area_number,area_name,size,date,description,keep");
    EXPECT_EQ(read_file("bbs_dupes.json").find("disk"), std::string::npos);
}

TEST(PairscanDiskCheck, WritesTheTemplateOfTheTablesAreasToStandardOutput)
{
    TemporaryDirectory directory;
    plant_board();
    ProgramRun run = run_pairscan({"--areas-template"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.errors, "");
    std::string output = run.output;
    // What stands before the first area line is skipped, and the rest is compared to its end. The
    // directory and listing fields are empty, which leaves three tabs between the number and the
    // name.
    EXPECT_EQ(output.substr(output.find("\n#1")), "\n#1\t\t\tUPLOADS\n#2\t\t\tGAMES\n"
                                                  "#3\t\t\tCDROM\n#4\t\t\tMORE\n");
}
} // namespace
