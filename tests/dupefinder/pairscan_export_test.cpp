// The exports of the program pairscan, read back by Python's csv and json modules.
#include "tests/dupefinder/pairscan_runner.h"
#include "tests/dupefinder/table_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

namespace {
using Lines = std::vector<std::string>;

// Two groups in which each rule keeps another member: its EXT holds the letter of the rule
// that keeps it (N newest, L largest, F first area). The records stand out of name order,
// one name stands alone, and the texts hold commas, quotes and PC characters.
std::vector<TestRecord> table_that_tells_the_rules_apart()
{
    // In ARCHIVE the newest date is 19950601, the largest size 900000 and the first area 3; in
    // BETA they are 19950101, 900 and 1, each on another record. BETA of area 1 also has a size
    // that is no number and a date, 31 February, that does not exist. A change to a date, size or
    // area here can move the member that a rule keeps, and rows_kept_by must follow.
    return {
        {.filename = "BETA",
         .ext = "N",
         .dno = "  7",
         .directory = "TEXTS",
         .size = "     200",
         .filedate = "19950101",
         .description = "Back\\slash"},
        {.filename = "ARCHIVE",
         .ext = "L",
         .dno = " 20",
         .directory = "GAMES, ETC",
         .size = "  900000",
         .filedate = "19930101",
         .description = "Largest, \"biggest\""},
        {.filename = "SINGLE", .dno = "  1"},
        {.filename = "ARCHIVE",
         .ext = "F",
         .dno = "  3",
         .directory = "UPLOADS",
         .size = "     100",
         .filedate = "19920101",
         .description = "First area caf\x82"},
        {.filename = "BETA",
         .ext = "F",
         .dno = "  1",
         .directory = "UPLOADS",
         .size = "     N/A",
         .filedate = "19940231",
         .description = ""},
        {.filename = "ARCHIVE",
         .ext = "N",
         .dno = " 12",
         .directory = "UTILS",
         .size = "    5000",
         .filedate = "19950601",
         .description = "Newest \xc9\xcd\xbb"},
        {.filename = "BETA",
         .ext = "L",
         .dno = "  9",
         .directory = "\"Q\"",
         .size = "     900",
         .filedate = "19940101",
         .description = "   leading blanks"},
    };
}

// The rows that the reader prints for that table: the CSV's fields, and last whether the
// rule keeps the member.
Lines rows_kept_by(char rule_letter)
{
    // For the rule letter L the row of EXT L ends in 1 and the others in 0, so one member of each
    // group is kept.
    auto keep = [&](const char* ext) { return ext[0] == rule_letter ? "\t1" : "\t0"; };
    // The groups are numbered in name order, ARCHIVE before BETA, though BETA comes first in the
    // table; inside a group the members keep the table's order. SINGLE counts among the 7 records
    // but has no row. The size N/A and the impossible date come out empty, the byte 0x82 comes out
    // as é, and the leading blanks of a description stay.
    return {
        "records 7 match full",
        std::string("1\tARCHIVE\tL\t20\tGAMES, ETC\t900000\t1993-01-01\tLargest, \"biggest\"") +
            keep("L"),
        std::string("1\tARCHIVE\tF\t3\tUPLOADS\t100\t1992-01-01\tFirst area caf\u00e9") + keep("F"),
        std::string("1\tARCHIVE\tN\t12\tUTILS\t5000\t1995-06-01\tNewest \u2554\u2550\u2557") +
            keep("N"),
        std::string("2\tBETA\tN\t7\tTEXTS\t200\t1995-01-01\tBack\\slash") + keep("N"),
        std::string("2\tBETA\tF\t1\tUPLOADS\t\t\t") + keep("F"),
        std::string("2\tBETA\tL\t9\t\"Q\"\t900\t1994-01-01\t   leading blanks") + keep("L"),
    };
}

// What the reader prints of the run's exports checked against its report, or its complaint.
Lines read_back_with_python()
{
    // The script also gets the report BBS_DIRS.DUP to compare the exports with. Its error output
    // is joined in, so a complaint fails the comparison of rows and is shown there.
    return command_output_lines(std::string(EXPORT_READER_PYTHON) + " " + EXPORT_READER_SCRIPT +
                                " bbs_dupes.csv bbs_dupes.json BBS_DIRS.DUP bbs_dupes.txt 2>&1");
}

const std::vector<std::string> all_three_exports = {"--csv=bbs_dupes.csv", "--json=bbs_dupes.json",
                                                    "--text=bbs_dupes.txt"};

std::vector<std::string> with(std::vector<std::string> arguments,
                              const std::vector<std::string>& more)
{
    // The first list was passed by value, so the caller's own list, such as all_three_exports,
    // stays as it was.
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

TEST(PairscanExports, AgreeWithTheReportMemberForMemberAndKeepOneByEachRule)
{
    TemporaryDirectory directory;
    write_table(table_that_tells_the_rules_apart());
    struct Case {
        std::vector<std::string> keep_option;
        char rule_letter;
    };
    // A run without a keep option must act as --keep=newest does.
    const Case cases[] = {
        {{}, 'N'},
        {{"--keep=newest"}, 'N'},
        {{"--keep=largest"}, 'L'},
        {{"--keep=first-area"}, 'F'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule_letter);
        ProgramRun run = run_pairscan(with(with({"PW7"}, all_three_exports), c.keep_option));
        EXPECT_EQ(run.exit_code, 0);
        // The count is of groups, ARCHIVE and BETA, and not of their six members.
        EXPECT_EQ(run.output, "Indexing....\nSuspect: ...\n2 Suspects to BBS_DIRS.DUP\n");
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(read_back_with_python(), rows_kept_by(c.rule_letter));
    }
}

// The files of a directory, by name, with their bytes.
std::vector<std::pair<std::string, std::string>> files_in(const std::string& path)
{
    std::vector<std::pair<std::string, std::string>> files;
    // Other kinds of entry are skipped, and for a FIFO this matters, since reading one would wait
    // for a writer. Subdirectories are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file())
            files.emplace_back(entry.path().filename().string(), read_file(entry.path().string()));
    // A directory is listed in no fixed order, so two results can be compared only after sorting.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(PairscanExports, TheSameFilesWhetherTheOptionsComeBeforeOrAfterTheToken)
{
    TemporaryDirectory directory;
    write_table(table_that_tells_the_rules_apart());
    ASSERT_EQ(run_pairscan(with({"PW7s"}, all_three_exports)).exit_code, 0);
    // This holds the table and the report as well as the exports, so the later comparisons also
    // show a changed report.
    auto files_after_the_token = files_in(".");
    // The tail may be split, with s before or after PW7 and options between them. --keep=newest
    // names the default rule and so must not change a byte.
    const std::vector<std::string> argument_lists[] = {
        with(all_three_exports, {"PW7s"}),
        {"--text=bbs_dupes.txt", "s", "--csv=bbs_dupes.csv", "PW7", "--json=bbs_dupes.json"},
        {"--csv=bbs_dupes.csv", "PW7", "--keep=newest", "s", "--json=bbs_dupes.json",
         "--text=bbs_dupes.txt"},
    };
    for (const std::vector<std::string>& arguments : argument_lists) {
        SCOPED_TRACE(arguments.front());
        EXPECT_EQ(run_pairscan(arguments).exit_code, 0);
        EXPECT_EQ(files_in("."), files_after_the_token);
    }
}

TEST(PairscanExports, LettersOfTheirFileNamesAreNoLettersOfTheTail)
{
    TemporaryDirectory directory;
    // Short names would make these a group; either printer code would show in the report.
    write_table({{.filename = "ABCDEF1"}, {.filename = "ABCDEF2"}});
    ASSERT_EQ(run_pairscan({"PW7"}).exit_code, 0);
    // The report of a run without options is the measure: a letter taken from a file name below
    // would change it.
    std::string plain_report = read_file("BBS_DIRS.DUP");
    std::filesystem::create_directory("sales");
    ProgramRun run = run_pairscan(
        {"--csv=sales/sales.csv", "PW7", "--json=else.json", "--text=les.txt", "--keep=largest"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, "Indexing....\nSuspect: ...\n0 Suspects to BBS_DIRS.DUP\n");
    EXPECT_EQ(read_file("BBS_DIRS.DUP"), plain_report);
    // Without a group the CSV is still written, with its header line alone.
    EXPECT_EQ(read_file("sales/sales.csv"),
              "group,name,ext,area_number,area_name,size,date,description,keep\r\n");
    EXPECT_NE(read_file("else.json").find("\"match\":\"full\""), std::string::npos);
}

TEST(PairscanExports, TheTextExportHasNoPrinterCodes)
{
    TemporaryDirectory directory;
    write_table(table_that_tells_the_rules_apart());
    // The l in the tail asks for printer codes. The last check of this test finds the escape
    // character in the report, so its absence from the text export is not for want of codes in the
    // run.
    ASSERT_EQ(run_pairscan({"PW7l", "--text=bbs_dupes.txt"}).exit_code, 0);
    std::string text = read_file("bbs_dupes.txt");
    // A search backwards from position 0 can match only there, so this asks whether the text
    // begins with the heading.
    EXPECT_EQ(text.rfind("Duplicate suspects - generated  " + todays_date_text() + "\n\n", 0), 0u);
    EXPECT_EQ(text.find('\x1B'), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_NE(read_file("BBS_DIRS.DUP").find('\x1B'), std::string::npos);
}

// The names in a directory, sorted.
Lines names_in(const std::string& path)
{
    // Unlike files_in this lists entries of every kind, hidden ones too, so leftover temporary
    // files and directories show.
    Lines names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PairscanExports, AFullDiskWhileAnExportIsWrittenLeavesNoPartOfItUnderItsName)
{
    TemporaryDirectory directory;
    write_table_of_pairs(20000);
    std::filesystem::create_directory("out");
    const std::vector<std::string> arguments = {"PW7", "--csv=out/dupes.csv",
                                                "--json=out/dupes.json"};
    // A first run without a limit gives the sizes from which the limit is worked out, and the
    // bytes that the report and the CSV must have again.
    ASSERT_EQ(run_pairscan(arguments).exit_code, 0);
    std::string report = read_file("BBS_DIRS.DUP");
    std::string csv = read_file("out/dupes.csv");
    std::uintmax_t json_bytes = std::filesystem::file_size("out/dupes.json");
    // Room for the report and the CSV, but not for the JSON.
    ASSERT_LT(std::max(report.size(), csv.size()), json_bytes);
    // Halfway between the larger of the first two files and the JSON: with 1000 and 1400 bytes the
    // limit would be 1200. It holds for each file by itself, so the JSON alone runs into it. The
    // assertion above makes sure that there is such a gap.
    rlim_t limit_bytes = (std::max(report.size(), csv.size()) + json_bytes) / 2;
    ProgramRun run = run_pairscan(arguments, {.file_size_limit_bytes = limit_bytes});
    // Status 3 says that an export failed although the report was written.
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.output, "Indexing....\nSuspect: ...\n20000 Suspects to BBS_DIRS.DUP\n");
    EXPECT_EQ(run.errors, "pairscan: cannot write the JSON export out/dupes.json: " +
                              std::string(std::strerror(EFBIG)) + "\n");
    // The JSON of the first run is gone too, so no older export can pass for one of this run.
    EXPECT_EQ(names_in("out"), Lines{"dupes.csv"});
    EXPECT_EQ(read_file("out/dupes.csv"), csv);
    EXPECT_EQ(read_file("BBS_DIRS.DUP"), report);
    EXPECT_FALSE(file_exists("iname.fdx"));
}

TEST(PairscanExports, ASignalWhileAnExportIsWrittenLeavesNoPartOfItAndTheReportWhole)
{
    TemporaryDirectory directory;
    // A table this large keeps the export in writing long enough for the signal to arrive
    // meanwhile.
    write_table_of_pairs(200000);
    std::filesystem::create_directory("out");
    write_file("out/dupes.json", "an earlier export");
    StartedProgram started = start_pairscan({"PW7", "--json=out/dupes.json"});
    // Its temporary file stands beside it, in out/.
    signal_while_written(started, SIGTERM, "out", ".dupes.json.pairscan-");
    ProgramRun run = finish_pairscan(started);
    // The program must end by the signal itself, not by an exit code of its own.
    EXPECT_EQ(run.ending_signal, SIGTERM);
    // Neither the temporary file nor the earlier export is left.
    EXPECT_TRUE(names_in("out").empty());
    // 39400042 bytes in all, for 400000 records in 200000 pairs. A report cut short by the signal
    // would be smaller.
    EXPECT_EQ(std::filesystem::file_size("BBS_DIRS.DUP"), 42 + 400000 * 91 + 200000 * 15);
    EXPECT_FALSE(file_exists("iname.fdx"));
}

TEST(PairscanExports, ARunRemovesOnlyTheTemporaryExportsThatAKilledRunOfItsUserLeft)
{
    TemporaryDirectory directory;
    write_table({{.filename = "TWIN"}, {.filename = "TWIN"}});
    std::filesystem::create_directory("out");
    // A temporary file is named by a dot, the name of the file to be written, ".pairscan-" and six
    // characters. This one belongs to the CSV that the run below writes, the next one to its
    // report.
    write_file("out/.dupes.csv.pairscan-Ab3dE9", "half an export");
    write_file(".BBS_DIRS.DUP.pairscan-x0Y1z2", "half a report");
    // The operator's own files, of names like those of temporary files.
    const Lines kept = {"dupes.csv-backup", "dupes.txt-202406", ".dupes.csv.pairscan-Ab3dE",
                        ".dupes.txt.pairscan-Ab3dE9"};
    for (const std::string& name : kept)
        write_file("out/" + name, "the operator's");
    write_file("BBS_DIRS.DUP-OLD123", "the operator's");
    // The name fits the pattern fully, but a directory is no temporary file and has to stay.
    std::filesystem::create_directory("out/.dupes.csv.pairscan-Dir123");
    // The link's name fits too, and it leads to a regular file, so a test that follows links would
    // take it for one. The target is relative to out/, where the link stands.
    std::filesystem::create_symlink("../BBS_DIRS.DUP-OLD123", "out/.dupes.csv.pairscan-Link12");
    ProgramRun run = run_pairscan({"PW7", "--csv=out/dupes.csv"});
    EXPECT_EQ(run.exit_code, 0);
    Lines left = kept;
    // The two names that fit the pattern but are no regular files stay, and the new export joins
    // them.
    left.insert(left.end(),
                {"dupes.csv", ".dupes.csv.pairscan-Dir123", ".dupes.csv.pairscan-Link12"});
    std::sort(left.begin(), left.end());
    EXPECT_EQ(names_in("out"), left);
    // The half report is gone from the working directory, while the file ending in OLD123 is kept.
    EXPECT_EQ(names_in("."), (Lines{"BBS_DIRS.DBF", "BBS_DIRS.DUP", "BBS_DIRS.DUP-OLD123",
                                    "BBS_DIRS.LCK", "out"}));
}

TEST(PairscanExports, ARunLeavesTheTemporaryExportsOfAnotherUser)
{
    // Without root the files below could not be given away, and the test would say nothing about
    // owners.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    TemporaryDirectory directory;
    write_table({{.filename = "TWIN"}, {.filename = "TWIN"}});
    // As a killed run of the user nobody would have left it, and as a file of that user.
    for (const char* name : {".bbs_dupes.csv.pairscan-Ab3dE9", "bbs_dupes.csv-Ab3dE9"}) {
        // The first name is one that a run would clear away if the file were its own user's, so
        // here the owner alone protects it.
        write_file(name, "another user's");
        ASSERT_EQ(chown(name, 65534, 65534), 0);
    }
    EXPECT_EQ(run_pairscan({"PW7", "--csv=bbs_dupes.csv"}).exit_code, 0);
    EXPECT_EQ(read_file(".bbs_dupes.csv.pairscan-Ab3dE9"), "another user's");
    EXPECT_EQ(read_file("bbs_dupes.csv-Ab3dE9"), "another user's");
}

TEST(PairscanExports, AnyNameThatTheFileSystemTakesIsWritten)
{
    TemporaryDirectory directory;
    write_table(table_that_tells_the_rules_apart());
    std::filesystem::create_directory("out");
    // 255 bytes is the longest name that common Linux file systems take. The usual temporary name
    // adds 17 characters, which makes 267 or 272, too long in both cases, so the program must
    // manage without simply adding them.
    for (std::size_t length : {250, 255}) {
        SCOPED_TRACE(length);
        // "bbs_" and ".csv" take 8 characters, so 255 leaves 247 for the filling.
        std::string name = "bbs_" + std::string(length - 8, 'x') + ".csv";
        ProgramRun run = run_pairscan({"PW7", "--csv=out/" + name, "--text=" + name});
        EXPECT_EQ(run.exit_code, 0) << run.errors;
        // The export stands alone in the directory, so no temporary file stayed behind under a
        // shortened name.
        EXPECT_EQ(names_in("out"), Lines{name});
        EXPECT_TRUE(file_exists(name));
        // The next length must find out/ empty again for its comparison to hold.
        std::filesystem::remove("out/" + name);
    }
}

TEST(PairscanExports, AfterAFailureNoExportOfAnEarlierRunIsLeft)
{
    TemporaryDirectory directory;
    write_file("BBS_DIRS.DBF", "not a table");
    write_file("bbs_dupes.csv", "an earlier export");
    ProgramRun run = run_pairscan({"PW7", "--csv=bbs_dupes.csv"});
    // The run fails at the table, before there is anything to export, and still the earlier export
    // must go, or it could be taken for the result of this run.
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_FALSE(file_exists("bbs_dupes.csv"));
}

TEST(PairscanExports, AnExportThatCannotBeCreatedIsNamedWithItsReasonTheOthersAreWritten)
{
    TemporaryDirectory directory;
    write_table(table_that_tells_the_rules_apart());
    // The directory missing/ does not exist, so the CSV fails while the text export, asked for
    // after it, can succeed.
    ProgramRun run = run_pairscan({"PW7", "--csv=missing/dupes.csv", "--text=bbs_dupes.txt"});
    // The same status as for an export that failed halfway; the report itself is complete.
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.output, "Indexing....\nSuspect: ...\n2 Suspects to BBS_DIRS.DUP\n");
    EXPECT_EQ(
        run.errors,
        "pairscan: cannot write the CSV export missing/dupes.csv: No such file or directory\n");
    EXPECT_TRUE(file_exists("bbs_dupes.txt"));
    EXPECT_TRUE(file_exists("BBS_DIRS.DUP"));
}

TEST(PairscanExports, ABadOptionIsAUsageErrorInOneLineTouchingNothing)
{
    TemporaryDirectory directory;
    write_table(table_that_tells_the_rules_apart());
    // Earlier files stand at the names that the runs would write, so a run that deletes or
    // replaces them before it has checked its options is found out.
    write_file("BBS_DIRS.DUP", "an earlier report");
    write_file("bbs_dupes.csv", "an earlier export");
    // One of the cases exports to dir1, so the clash with this listing must be seen whatever the
    // case of the letters.
    write_file("DIR1", "a listing");
    // The third line has a blank where the tab should be, and the message must name that line.
    write_file("bbs_areas.map", "# the first area\n1\tsub\n2 sub\n");
    std::filesystem::create_directory("sub");
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    // The link leads to the standard output of whichever process opens it. The program must refuse
    // it as a link and not write through it.
    std::filesystem::create_symlink("/proc/self/fd/1", "out");
    // A device of the test's own, never the system's, which a failure would replace.
    bool device_made = mknod("nul", S_IFCHR | 0666, makedev(1, 3)) == 0;
    // A copy of the program stands for the installed one, which a failure would overwrite.
    std::filesystem::create_directory("bin");
    std::filesystem::copy_file(PAIRSCAN_PROGRAM, "bin/pairscan");
    // The program names itself by its full path with links resolved, so the expected messages are
    // built from that path.
    std::string program = std::filesystem::canonical("bin/pairscan").string();
    std::string program_bytes = read_file(program);
    // files_in does not look into bin/, so the bytes of the program copy are kept apart and
    // compared at the end.
    auto files_before = files_in(".");
    Lines names_before = names_in(".");
    struct Case {
        std::vector<std::string> arguments;
        std::string problem;
    };
    // Two exports count as the same file however they are spelled: with ./ before the name, or
    // relative in one and absolute in the other. BBS_DIRS.dbf clashes with the table despite its
    // case. bin/pruneway is refused though no such file exists there, since the run counts that
    // name beside the program as its own.
    std::vector<Case> cases = {
        {{"PW7", "--keep=oldest", "--csv=bbs_dupes.csv"},
         "unknown keep rule 'oldest': --keep=newest, largest or first-area"},
        {{"--csv=", "PW7"}, "--csv needs a file: --csv=FILE"},
        {{"PW7", "--json"}, "--json needs a file: --json=FILE"},
        {{"PW7", "--csv=bbs_dupes.csv", "--text=./bbs_dupes.csv"},
         "--csv and --text name the same file ./bbs_dupes.csv"},
        {{"PW7", "--csv", "bbs_x.csv", "--json=" + directory.path() + "/bbs_x.csv"},
         "--csv and --json name the same file " + directory.path() + "/bbs_x.csv"},
        {{"PW7", "--csv=BBS_DIRS.dbf"},
         "--csv=BBS_DIRS.dbf would replace BBS_DIRS.DBF, which the run itself uses"},
        {{"--keep=oldest"}, "unknown keep rule 'oldest': --keep=newest, largest or first-area"},
        // Its letters would make the tail ask for short names and Epson codes.
        {{"PW7", "--txt=/var/tmp/dupes.txt"}, "unknown option '--txt'"},
        {{"PW7", "--csv=pipe"}, "--csv=pipe is a FIFO, not a regular file"},
        {{"PW7", "--text=out"}, "--text=out is a symbolic link, not a regular file"},
        {{"PW7", "--json=sub"}, "--json=sub names a directory, not a file"},
        {{"PW7", "--csv=dir1"},
         "--csv=dir1 would replace DIR1, which the names mode would read as a listing (export to "
         "a name that begins with BBS_, or elsewhere)"},
        {{"PW7", "--csv=" + program},
         "--csv=" + program + " would replace " + program + ", which the run itself uses"},
        {{"PW7", "--csv=bin/pruneway"},
         "--csv=bin/pruneway would replace " + std::filesystem::canonical("bin").string() +
             "/pruneway, which the run itself uses"},
        {{"PW7", "--disk-csv=bbs_disk.csv"}, "--disk-csv needs the area map: --areas=FILE"},
        {{"PW7", "--areas", "bbs_areas.map"},
         "bbs_areas.map:3: no tab after the area key: the fields are the key, the directory, the "
         "listing and the full name, separated by tabs"},
        {{"PW7", "--areas=bbs_none.map"}, "bbs_none.map: No such file or directory"},
    };
    if (device_made)
        cases.push_back({{"PW7", "--csv=nul"}, "--csv=nul is a device, not a regular file"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        // The copy is started and not the built program, as the cases that name the program's own
        // path refer to the copy.
        ProgramRun run = run_program(program, c.arguments);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.output, "");
        // The whole error output is compared, so a second message or a changed usage text fails as
        // well.
        EXPECT_EQ(run.errors, "pairscan: " + c.problem +
                                  "\n"
                                  "Usage: pairscan TAIL [EXPORT]...\n"
                                  "       pairscan --check NAME... [--match=full|short]\n"
                                  "       pairscan --areas=FILE --check-file=PATH... "
                                  "[--check NAME...]\n"
                                  "       pairscan --areas-template\n"
                                  "       pairscan --help | --version\n");
        // Compared after each run, so that the trace names the case that touched a file.
        EXPECT_EQ(files_in("."), files_before);
        EXPECT_EQ(names_in("."), names_before);
    }
    // names_in gives names without their kind, so it is checked here that the FIFO, the link and
    // the device are still what they were.
    EXPECT_TRUE(std::filesystem::is_fifo("pipe"));
    EXPECT_TRUE(std::filesystem::is_symlink("out"));
    EXPECT_TRUE(!device_made || std::filesystem::is_character_file("nul"));
    EXPECT_EQ(read_file(program), program_bytes);
}
} // namespace
