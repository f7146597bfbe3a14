// The program pairscan as a board's upload event runs it: --check of names against the table,
// --check-file of the uploads' bytes against the areas of the example board of DESCRIPT.ION
// files, their lines and statuses, and a check that waits for a conversion.
#include "tests/dupefinder/pairscan_runner.h"
#include "tests/dupefinder/table_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

namespace {
namespace fs = std::filesystem;

// Pads a record's numbers on the left as the table's columns hold them: size to 8 characters, dno
// to 3, so that "17" gets six blanks and "1" gets two. A longer text breaks the unsigned
// subtraction, so size must have at most 8 characters and dno at most 3.
TestRecord listed(std::string filename, std::string ext, std::string dno, std::string area_name,
                  std::string size, std::string filedate)
{
    size.insert(0, 8 - size.size(), ' ');
    dno.insert(0, 3 - dno.size(), ' ');
    return {filename, ext, dno, area_name, size, filedate, "A file"};
}

// The records that a conversion of the board's listings holds.
const std::vector<TestRecord> board_records = {
    listed("readme", "txt", "1", "Text Files", "17", "20240105"),
    listed("long fil", "", "1", "Text Files", "32", "20240105"),
    listed("pkz204g", "exe", "1", "Text Files", "40", "19930401"),
    listed("pkz204g", "exe", "2", "Programs", "40", "19930401"),
    listed("arj241a", "exe", "2", "Programs", "38", "        "),
    listed("readme", "txt", "3", "Documents", "17", "20240105"),
    listed("manual", "doc", "3", "Documents", "20", "20240105"),
};

// The example board in the working directory, with its table.
void lay_out_board()
{
    // The copy lands in the working directory, so a test makes its TemporaryDirectory before it
    // calls this.
    fs::copy(fs::path(EXAMPLES_DIRECTORY) / "descript-ion", ".", fs::copy_options::recursive);
    write_table(board_records);
}

// The fields are the name, area number, area name, size and date, with tabs between them. The
// padding is gone, and 19930401 is printed as 1993-04-01.
const std::string pkz_lines = "pkz204g.exe\t1\tText Files\t40\t1993-04-01\n"
                              "pkz204g.exe\t2\tPrograms\t40\t1993-04-01\n";

// One run and what it must print; what labels a failure. The status is 1 when a name matched and 0
// when none did.
struct NameCase {
    std::string what;
    std::vector<std::string> arguments;
    std::string lines;
    int status;
};

TEST(PairscanCheck, PrintsTheRecordsThatEachNameMatchesAndSaysByItsStatusWhetherOneDid)
{
    TemporaryDirectory directory;
    lay_out_board();
    // The full name pkz204x misses pkz204g, but under short names pkz204xy finds it, as the first
    // six characters agree; pkz20 is shorter and does not. "long file name" is cut to the eight
    // characters "long fil". The blank date of arj241a leaves an empty last field behind its tab.
    const std::vector<NameCase> cases = {
        {"a dupe in two areas", {"--check", "PKZ204G.EXE"}, pkz_lines, 1},
        {"full names match whatever the extension", {"--check=pkz204g.zip"}, pkz_lines, 1},
        {"a name that the table does not hold", {"--check", "pkz204x.zip"}, "", 0},
        {"several names, each in its turn",
         {"--check", "MANUAL.DOC", "nothing.zip", "arj241a.exe"},
         "manual.doc\t3\tDocuments\t20\t2024-01-05\n"
         "arj241a.exe\t2\tPrograms\t38\t\n",
         1},
        {"short names match what full names do not",
         {"--check", "pkz204xy.zip", "--match=short"},
         pkz_lines,
         1},
        {"short names of six characters match only themselves",
         {"--match", "short", "--check", "pkz20.zip"},
         "",
         0},
        {"a long name cut as the table stores it",
         {"--check", "long file name.txt"},
         "long fil\t1\tText Files\t32\t2024-01-05\n",
         1},
        {"the token alone may come along", {"PW7", "--check", "nothing"}, "", 0},
    };
    for (const NameCase& c : cases) {
        ProgramRun run = run_pairscan(c.arguments);
        EXPECT_EQ(run.output, c.lines) << c.what;
        EXPECT_EQ(run.errors, "") << c.what;
        EXPECT_EQ(run.exit_code, c.status) << c.what;
    }
}

TEST(PairscanCheck, ReadsTheNamesOfAMinusFromStandardInputOneALine)
{
    TemporaryDirectory directory;
    lay_out_board();
    // The input has carriage returns, an empty line and a last line without an end. The empty line
    // must match nothing, and README.TXT must still be read.
    write_file("names.txt", "nothing.zip\r\n\r\nmanual.doc\r\nREADME.TXT");
    StartSetting from_names;
    from_names.input_file = "names.txt";
    ProgramRun run = run_pairscan({"--check", "-"}, from_names);
    EXPECT_EQ(run.output, "manual.doc\t3\tDocuments\t20\t2024-01-05\n"
                          "readme.txt\t1\tText Files\t17\t2024-01-05\n"
                          "readme.txt\t3\tDocuments\t17\t2024-01-05\n");
    EXPECT_EQ(run.exit_code, 1);
    // The same way of asking with no match gives 0, so the 1 above comes from the names that
    // matched.
    write_file("names.txt", "nothing.zip\n");
    EXPECT_EQ(run_pairscan({"--check", "-"}, from_names).exit_code, 0);
}

TEST(PairscanCheck, FindsARenamedCopyByItsBytesAndNotTheUploadItself)
{
    TemporaryDirectory directory;
    lay_out_board();
    fs::create_directory("incoming");
    fs::copy_file("progs/pkz204g.exe", "incoming/NEWNAME.EXE");
    write_file("incoming/OTHER.EXE", std::string(40, 'x')); // of the size, not the bytes
    // By name the copy is unknown to the table, which is why the check of bytes is needed to find
    // it.
    EXPECT_EQ(run_pairscan({"--check", "NEWNAME.EXE"}).exit_code, 0);
    ProgramRun renamed = run_pairscan(
        {"--areas=areas.map", "--check-file", "incoming/NEWNAME.EXE", "incoming/OTHER.EXE"});
    // A line holds the upload's path as it was given, then the file with the same bytes and its
    // area. OTHER.EXE has no line, since equal size alone is no match.
    EXPECT_EQ(renamed.output, "incoming/NEWNAME.EXE\t./text/pkz204g.exe\t1\tText Files\n"
                              "incoming/NEWNAME.EXE\t./progs/pkz204g.exe\t2\tPrograms\n");
    EXPECT_EQ(renamed.errors, "");
    EXPECT_EQ(renamed.exit_code, 1);
    // The upload lies in area 1 itself. It is given as text/pkz204g.exe while the area's files
    // print with a leading ./, so leaving it out cannot rest on equal spelling. The copy in area 2
    // still counts, hence status 1.
    ProgramRun in_an_area = run_pairscan(
        {"--areas", "areas.map", "--check-file=text/pkz204g.exe", "--check", "nothing"});
    EXPECT_EQ(in_an_area.output, "text/pkz204g.exe\t./progs/pkz204g.exe\t2\tPrograms\n");
    EXPECT_EQ(in_an_area.exit_code, 1);
    // No other file of the areas has these bytes, so with the upload itself left out nothing
    // remains and the status is 0.
    ProgramRun alone = run_pairscan({"--areas=areas.map", "--check-file=progs/arj241a.exe"});
    EXPECT_EQ(alone.output, "");
    EXPECT_EQ(alone.exit_code, 0);
}

TEST(PairscanCheck, AnUploadOrATableThatCannotBeReadIsNamedWithTheReason)
{
    TemporaryDirectory directory;
    lay_out_board();
    // Both uploads get their message: the first failure does not keep the second from being looked
    // at.
    ProgramRun upload = run_pairscan({"--areas=areas.map", "--check-file", "gone.zip", "docs"});
    EXPECT_EQ(upload.errors, "pairscan: gone.zip: No such file or directory\n"
                             "pairscan: docs: a directory, not a regular file\n");
    EXPECT_EQ(upload.exit_code, 2);
    // This overwrites the good table, so the content is at fault here and the absence of the file
    // in the next step.
    write_file("BBS_DIRS.DBF", std::string(300, 'x'));
    ProgramRun not_a_table = run_pairscan({"--check", "readme.txt"});
    EXPECT_EQ(not_a_table.errors,
              "pairscan: Error 2 - BBS_DIRS.DBF is not a dBASE III table - quitting.\n");
    EXPECT_EQ(not_a_table.exit_code, 2);
    fs::remove("BBS_DIRS.DBF");
    ProgramRun missing = run_pairscan({"--check", "readme.txt"});
    EXPECT_EQ(missing.errors, "pairscan: BBS_DIRS.DBF: No such file or directory\n");
    EXPECT_EQ(missing.exit_code, 2);
}

// The arguments of a refused run and the problem it must name, without the program's name before
// it and the usage text after it.
struct UsageCase {
    std::vector<std::string> arguments;
    std::string problem;
};

TEST(PairscanCheck, ACheckThatCannotRunAsItStandsIsAUsageErrorThatTouchesNothing)
{
    TemporaryDirectory directory;
    lay_out_board();
    // PW7 alone may come along with a check, but PW7s carries a letter of the tail and is refused,
    // as is a file name that stands before --check.
    const std::vector<UsageCase> cases = {
        {{"--check"}, "--check needs a NAME, or - for names from standard input"},
        {{"--check="}, "--check= names nothing"},
        {{"--areas=areas.map", "--check-file"}, "--check-file needs a PATH"},
        {{"--check-file=x.zip"}, "--check-file needs --areas"},
        {{"--check", "x.zip", "--match=long"}, "--match takes full or short, not 'long'"},
        {{"PW7", "--match=short"},
         "--match is for --check; the command tail's s chooses short names for the report"},
        {{"--check", "x.zip", "--csv=BBS_DUPES.CSV"}, "an upload check takes no --csv"},
        {{"--keep=largest", "--check", "x.zip"}, "an upload check takes no --keep"},
        {{"--areas=areas.map", "--check", "x.zip", "--plan=BBS_PLAN.JSN"},
         "an upload check takes no --plan"},
        {{"--areas=areas.map", "--protect=1", "--check-file", "x.zip"},
         "an upload check takes no --protect"},
        {{"PW7s", "--check", "x.zip"},
         "an upload check takes no command tail but the token: 'PW7s'"},
        {{"x.zip", "--check", "y.zip"},
         "an upload check takes no command tail but the token: 'x.zip'"},
    };
    // The names are taken after the board is laid out and compared once after the last case, so a
    // file left by any of the runs shows.
    std::vector<std::string> files_before = names_in(".");
    for (const UsageCase& c : cases) {
        ProgramRun run = run_pairscan(c.arguments);
        EXPECT_EQ(run.output, "") << c.problem;
        // Just the start of the usage text is compared, so the problem must come first and the
        // usage follow it on the next line.
        EXPECT_TRUE(run.errors.starts_with("pairscan: " + c.problem + "\nUsage: pairscan"))
            << run.errors;
        EXPECT_EQ(run.exit_code, 2) << c.problem;
    }
    EXPECT_EQ(names_in("."), files_before);
}

TEST(PairscanCheck, WritesNoFileNotEvenTheLockFile)
{
    TemporaryDirectory directory;
    lay_out_board();
    std::vector<std::string> files_before = names_in(".");
    // Status 1 shows that the run got as far as a match, so the unchanged directory is not that of
    // a run that gave up early.
    EXPECT_EQ(run_pairscan(
                  {"--check", "readme.txt", "--areas=areas.map", "--check-file", "docs/readme.txt"})
                  .exit_code,
              1);
    EXPECT_EQ(names_in("."), files_before);
}

// True when the program has written nothing and is still running a while after it started.
bool still_waiting(const StartedProgram& started)
{
    pollfd output{started.output, POLLIN, 0};
    // poll returns 0 only when the 500 milliseconds pass without an event. Output would be an
    // event, and so would the end of the program, because closing its end of a pipe is reported
    // even if not asked for.
    return poll(&output, 1, 500) == 0;
}

TEST(PairscanCheck, StartedDuringAConversionWaitsForItAndAnswersFromTheNewTable)
{
    TemporaryDirectory directory;
    lay_out_board();
    // The test plays the conversion by holding the lock. O_CLOEXEC matters: a descriptor inherited
    // by the started program would share this lock, and closing the test's own descriptor would
    // then not release it. O_CREAT is needed because no run has made the file yet.
    int conversion = open("BBS_DIRS.LCK", O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(flock(conversion, LOCK_EX), 0);
    StartedProgram check = start_pairscan({"--check", "NEWFILE.ZIP"});
    EXPECT_TRUE(still_waiting(check));
    std::vector<TestRecord> converted = board_records;
    converted.push_back(listed("NEWFILE", "ZIP", "2", "Programs", "99", "20251224"));
    // The new table is complete before the lock is released. NEWFILE stands in this table alone,
    // so an answer from the old one would be empty with status 0.
    write_table(converted);
    // Closing the one descriptor that holds the lock releases it, and the waiting check can go on.
    close(conversion);
    ProgramRun run = finish_pairscan(check);
    EXPECT_EQ(run.output, "NEWFILE.ZIP\t2\tPrograms\t99\t2025-12-24\n");
    EXPECT_EQ(run.exit_code, 1);
}
} // namespace
