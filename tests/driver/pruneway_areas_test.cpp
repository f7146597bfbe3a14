// The program pruneway run with --batch and an area map that names the listings: the
// description files that boards keep in their area directories, each read in the layout named
// or in its own detected one, into the one table.
#include "common/table_layout.h"
#include "tests/support/program_run.h"
#include "tests/support/temporary_directory.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// pruneway --batch on the area map areas.map of the working directory, as cron starts it.
ProgramRun run_on_area_map(std::vector<std::string> options)
{
    options.insert(options.begin(), {"--batch", "--areas=areas.map"});
    return run_program(PRUNEWAY_PROGRAM, std::move(options),
                       {.own_session = true, .input = StandardInput::null_device});
}

// The records of the table, each as its fields but the description, separated by "|".
std::vector<std::string> table_records(const std::string& table)
{
    std::uint32_t count = 0;
    for (int byte = 3; byte >= 0; --byte)
        count = count << 8 | static_cast<std::uint8_t>(table[record_count_offset + byte]);
    std::vector<std::string> records;
    for (std::uint32_t record = 0; record < count; ++record) {
        std::string fields;
        for (const TableField& field : directory_fields)
            if (field.name != "DESCRIPTN")
                fields += (fields.empty() ? "" : "|") +
                          table.substr(record_offset(record) + field.position, field.length);
        records.push_back(fields);
    }
    return records;
}

std::string first_line(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// Sets the file's modification time to noon of the local day.
void set_modified_day(const std::string& path, int year, int month, int day)
{
    std::tm noon{};
    noon.tm_year = year - 1900;
    noon.tm_mon = month - 1;
    noon.tm_mday = day;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    timespec times[2] = {{std::mktime(&noon), 0}, {std::mktime(&noon), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

struct BoardCase {
    const char* board;
    const char* layout;
    const char* lines;
    const char* errors;
};

const BoardCase example_boards[] = {
    {"files-bbs", "files-bbs",
     "archive/FILES.BBS   1 Archivers and Packers          0 k converted as files-bbs\n"
     "utils/FILES.BBS     2 Utilities and Tools            0 k converted as files-bbs\n"
     "games/files.bbs     3 Games and Fun                  0 k converted as files-bbs\n"
     " 14 file descriptions processed to BBS_dirs.dbf.\n"
     " 0 dupe groups noted.\n",
     "pruneway: games/files.bbs: long name SPACEQUEST_IV.ZIP read as SPACEQUE\n"},
    {"synchronet-filelist", "synchronet-filelist",
     "main/FILELIST.TXT    1 Main Uploads                   0 k converted as synchronet-filelist\n"
     "games/FILELIST.TXT   2 Games                          0 k converted as synchronet-filelist\n"
     "utils/FILELIST.TXT   3 Utilities                      0 k converted as synchronet-filelist\n"
     " 11 file descriptions processed to BBS_dirs.dbf.\n"
     " 0 dupe groups noted.\n",
     "pruneway: utils/FILELIST.TXT: long name LONGFILENAME.ZIP read as LONGFILE\n"},
    {"descript-ion", "descript-ion",
     "text/descript.ion    1 Text Files                     0 k converted as descript-ion\n"
     "progs/DESCRIPT.ION   2 Programs                       0 k converted as descript-ion\n"
     "docs/descript.ion    3 Documents                      0 k converted as descript-ion\n"
     " 7 file descriptions processed to BBS_dirs.dbf.\n"
     " 0 dupe groups noted.\n",
     "pruneway: text/descript.ion: long name long file name.txt read as long fil\n"},
};

TEST(BatchRunOnAreaMap, EachExampleBoardDetectedGivesTheTableOfItsLayoutNamed)
{
    for (const BoardCase& board : example_boards) {
        SCOPED_TRACE(board.board);
        TemporaryDirectory directory;
        fs::copy(fs::path(EXAMPLES) / board.board, ".", fs::copy_options::recursive);
        ProgramRun detected = run_on_area_map({"--no-finder"});
        EXPECT_EQ(detected.exit_code, 0);
        EXPECT_EQ(detected.output, board.lines);
        EXPECT_EQ(detected.errors, board.errors);
        std::string detected_table = read_file("BBS_DIRS.DBF");
        ProgramRun named =
            run_on_area_map({"--no-finder", std::string("--format=") + board.layout});
        EXPECT_EQ(named.exit_code, 0);
        EXPECT_EQ(named.output, board.lines);
        EXPECT_EQ(named.errors, board.errors);
        EXPECT_EQ(read_file("BBS_DIRS.DBF"), detected_table);
        EXPECT_EQ(detected_table.size(), 258 + 81 * table_records(detected_table).size());
    }
}

// A DIRxx listing that the map names is read after its header, as the DIRxx mode reads it, but
// its records are of the map's area.
TEST(BatchRunOnAreaMap, ADirxxListingOfTheMapIsReadAfterItsHeaderIntoTheMapsArea)
{
    TemporaryDirectory directory;
    fs::copy_file(fs::path(EXAMPLES) / "dirs" / "DIR1", "DIR1");
    write_file("areas.map", "40\t.\tDIR1\tPackers of the day\n");
    ProgramRun detected = run_on_area_map({"--no-finder"});
    EXPECT_EQ(detected.exit_code, 0) << detected.errors;
    EXPECT_EQ(first_line(detected.output),
              "DIR1          40 Packers of the day             1 k converted as pcboard");
    std::string detected_table = read_file("BBS_DIRS.DBF");
    std::vector<std::string> records = table_records(detected_table);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front(), "PKZ204G |EXE| 40|Packers of|  505539|19911009");
    ASSERT_EQ(run_on_area_map({"--no-finder", "--format=pcboard"}).exit_code, 0);
    EXPECT_EQ(read_file("BBS_DIRS.DBF"), detected_table);
}

// The sizes and dates that lines lack come from the files of the area's directory, found by
// their names in any case; the record of an entry whose file is not there is malformed, as that
// of a DIRxx line that ends before its size. A listing that is not there is not found, and the
// run goes on.
TEST(BatchRunOnAreaMap, ASizeOrDateThatALineLacksComesFromTheFileOnDisk)
{
    TemporaryDirectory directory;
    fs::create_directory("up");
    write_file("areas.map", "7\tup\n8\tgone\n");
    write_file("up/files.bbs", "NOTES.TXT     neither size nor date\r\n"
                               "SIZED.ZIP  5,000  a size but no date\r\n"
                               "DATED.ZIP  12-24-91  a date but no size\r\n"
                               "LOST.ZIP      not on the disk\r\n");
    write_file("up/notes.txt", std::string(1234, 'n'));
    write_file("up/SIZED.ZIP", std::string(10, 's'));
    write_file("up/Dated.Zip", std::string(2048, 'd'));
    set_modified_day("up/notes.txt", 2024, 3, 5);
    set_modified_day("up/SIZED.ZIP", 1999, 1, 2);
    set_modified_day("up/Dated.Zip", 2001, 6, 7);
    ProgramRun run = run_on_area_map({"--no-finder"});
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(run.output,
              "up/files.bbs     7                                0 k converted with errors as "
              "files-bbs\n"
              "gone/FILES.BBS   8                                    not found\n"
              " 4 file descriptions processed to BBS_dirs.dbf.\n"
              " 0 dupe groups noted.\n"
              "Files were encountered which were not of the correct format.\n"
              "To process NAMES, this directory must be clear of unrelated files.\n");
    EXPECT_EQ(table_records(read_file("BBS_DIRS.DBF")),
              (std::vector<std::string>{
                  "NOTES   |TXT|  7|          |    1234|20240305",
                  "SIZED   |ZIP|  7|          |    5000|19990102",
                  "DATED   |ZIP|  7|          |    2048|19911224",
                  "LOST    |ZIP|  7|          |19not on| the dis",
              }));
}

// A long name is named once in each listing that holds it, its control characters as their
// glyphs; DIRECTORY holds the first 10 characters of the map's full name, or the key's name.
TEST(BatchRunOnAreaMap, ALongNameIsNamedOnceForEachListingThatHoldsIt)
{
    TemporaryDirectory directory;
    fs::create_directory("one");
    fs::create_directory("two");
    write_file("areas.map", "1\tone\t\tGames and Fun\n"
                            "2/NEWGAMES\ttwo\t\tNew games of the week\n");
    const std::string listing = "SPACEQUEST_IV.ZIP  100  01-02-93  the first copy\r\n"
                                "SPACEQUEST_IV.ZIP  100  01-02-93  the second copy\r\n"
                                "CLEAR\x1b[2J.ZIP  100  01-02-93  an escape in the name\r\n";
    write_file("one/FILES.BBS", listing);
    write_file("two/FILES.BBS", listing);
    ProgramRun run = run_on_area_map({"--no-finder"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.errors,
              "pruneway: one/FILES.BBS: long name SPACEQUEST_IV.ZIP read as SPACEQUE\n"
              "pruneway: one/FILES.BBS: long name CLEAR\u2190[2J.ZIP read as CLEAR\u2190[2.ZI\n"
              "pruneway: two/FILES.BBS: long name SPACEQUEST_IV.ZIP read as SPACEQUE\n"
              "pruneway: two/FILES.BBS: long name CLEAR\u2190[2J.ZIP read as CLEAR\u2190[2.ZI\n");
    std::vector<std::string> records = table_records(read_file("BBS_DIRS.DBF"));
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0].substr(13, 14), "  1|Games and ");
    EXPECT_EQ(records[3].substr(13, 14), "  2|NEWGAMES  ");
}

// After the conversion the dupe finder runs under the same lock, the map passed on to it, so
// that it checks the files on disk against the new table; --start=0 runs it alone on that table.
TEST(BatchRunOnAreaMap, TheDupeFinderChecksTheNewTableAgainstTheDisk)
{
    TemporaryDirectory directory;
    fs::copy(fs::path(EXAMPLES) / "files-bbs", ".", fs::copy_options::recursive);
    ProgramRun run = run_on_area_map({"--disk-csv=BBS_DISK.CSV"});
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_NE(run.output.find("\n3 Suspects to BBS_DIRS.DUP\n 14 file descriptions processed "
                              "to BBS_dirs.dbf.\n 3 dupe groups noted.\n"),
              std::string::npos)
        << run.output;
    std::string findings = read_file("BBS_DISK.CSV");
    EXPECT_NE(findings.find("missing,3,Games and Fun,DOOM12.ZIP,2097152,"), std::string::npos);
    EXPECT_EQ(findings.find("README"), std::string::npos) << "utils/README is on the disk";
    std::string table = read_file("BBS_DIRS.DBF");
    fs::remove("BBS_DISK.CSV");
    ProgramRun alone = run_on_area_map({"--start=0", "--disk-csv=BBS_DISK.CSV"});
    EXPECT_EQ(alone.exit_code, 0) << alone.errors;
    EXPECT_EQ(alone.output.find("converted"), std::string::npos) << alone.output;
    EXPECT_EQ(read_file("BBS_DISK.CSV"), findings);
    EXPECT_EQ(read_file("BBS_DIRS.DBF"), table);
}
} // namespace
