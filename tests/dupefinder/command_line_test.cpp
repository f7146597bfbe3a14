/*
 * Checks how read_command_line splits the arguments into a command tail, export files, a keep rule
 * and a request, and which one-line problem it names for a bad option. Most cases stand in tables
 * that the tests run through command_line_of, which puts the program name in front. The tests make
 * a TemporaryDirectory before they read a line, because the outcome can depend on the files in the
 * working directory.
 */
#include "dupefinder/command_line.h"

#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// Callers give only what a user would type: {"PW7"} reaches the reader as the two arguments
// pairscan and PW7. The vector is taken by value so that the name can be inserted, and no null
// pointer follows the last argument, so the count alone marks the end.
CommandLine command_line_of(std::vector<const char*> arguments,
                            ListingFilesCheck listing_files_check = ListingFilesCheck::here)
{
    arguments.insert(arguments.begin(), "pairscan");
    return read_command_line(static_cast<int>(arguments.size()), arguments.data(),
                             listing_files_check);
}

// Pairs compare with ==, so a whole list can be checked at once. They keep the order of
// line.exports.files, which the expected lists must follow.
std::vector<std::pair<ExportFormat, std::string>> files_of(const CommandLine& line)
{
    std::vector<std::pair<ExportFormat, std::string>> files;
    for (const ExportFile& file : line.exports.files)
        files.emplace_back(file.format, file.path);
    return files;
}

constexpr ExportFormat csv = ExportFormat::csv;
constexpr ExportFormat json = ExportFormat::json;
constexpr ExportFormat text = ExportFormat::text;

// One command line and all that it should split into. Without options the row expects no files and
// the keep rule newest, which are the defaults.
struct SplitCase {
    std::vector<const char*> arguments;
    // Each argument left over stands behind one blank; with none left the tail is empty, without a
    // blank.
    const char* tail;
    std::vector<std::pair<ExportFormat, std::string>> files;
    KeepRule keep_rule;
};

// A repeated option replaces its earlier value, so old.csv then new.csv leaves one csv entry. The
// first '=' ends the option's name, which makes a=b.csv a whole path. An option without '=' takes
// the next argument whatever it looks like: --json followed by --text=x exports to a file of that
// name, and --json followed by PW7 leaves the tail empty.
const SplitCase split_cases[] = {
    {{"PW7sl"}, " PW7sl", {}, KeepRule::newest},
    {{"PW7", "--csv=sales.csv"}, " PW7", {{csv, "sales.csv"}}, KeepRule::newest},
    {{"--csv=sales.csv", "--keep=largest", "PW7"}, " PW7", {{csv, "sales.csv"}}, KeepRule::largest},
    {{"--json=/srv/else.json", "s", "PW7", "--text=reports/les.txt", "--keep=first-area", "e"},
     " s PW7 e",
     {{json, "/srv/else.json"}, {text, "reports/les.txt"}},
     KeepRule::first_area},
    {{"PW7", "--csv=old.csv", "--csv=new.csv"}, " PW7", {{csv, "new.csv"}}, KeepRule::newest},
    {{"PW7", "--keep=largest", "--keep=newest"}, " PW7", {}, KeepRule::newest},
    {{"PW7", "--csv=a=b.csv"}, " PW7", {{csv, "a=b.csv"}}, KeepRule::newest},
    // The value may be the next argument, as getopt_long takes it.
    {{"--csv", "sales.csv", "PW7s", "--keep", "largest", "--json", "--text=x"},
     " PW7s",
     {{csv, "sales.csv"}, {json, "--text=x"}},
     KeepRule::largest},
    {{"--json", "PW7"}, "", {{json, "PW7"}}, KeepRule::newest},
    // Arguments that do not begin with "--" stay in the tail.
    {{"PW7", "-csv=x", "x--csv=y", "-", "-l"}, " PW7 -csv=x x--csv=y - -l", {}, KeepRule::newest},
};

// Options may stand before, between or after the other arguments. They must not reach the tail,
// because lower-case letters anywhere in it choose finder options: the s of sales.csv would switch
// on short names.
TEST(CommandLine, ExportOptionsAreTakenOutBeforeTheTailIsFormed)
{
    TemporaryDirectory directory;
    for (const SplitCase& split_case : split_cases) {
        CommandLine line = command_line_of(split_case.arguments);
        // Names the failing row by its tail; rows that share a tail are told apart by the values
        // in the failure.
        SCOPED_TRACE(split_case.tail);
        EXPECT_EQ(line.usage_problem, "");
        EXPECT_EQ(line.command_tail, split_case.tail);
        EXPECT_EQ(files_of(line), split_case.files);
        EXPECT_EQ(line.exports.keep_rule, split_case.keep_rule);
    }
}

struct ProblemCase {
    std::vector<const char*> arguments;
    // Compared as a whole, so a change of wording in the reader must be made here too.
    const char* problem;
};

// Paths are compared without regard to case and after "." and ".." are worked out, so
// sub/../iname.FDX collides with INAME.FDX. The message repeats the path as typed but gives the
// run's own file in capitals. When two exports collide, the path shown is that of the later
// option: dupes then ./dupes names ./dupes.
const ProblemCase problem_cases[] = {
    {{"PW7", "--keep=oldest"}, "unknown keep rule 'oldest': --keep=newest, largest or first-area"},
    {{"PW7", "--keep=Newest"}, "unknown keep rule 'Newest': --keep=newest, largest or first-area"},
    {{"PW7", "--keep"}, "--keep needs a rule: --keep=newest, largest or first-area"},
    {{"PW7", "--keep="}, "--keep needs a rule: --keep=newest, largest or first-area"},
    {{"PW7", "--csv="}, "--csv needs a file: --csv=FILE"},
    {{"PW7", "--json"}, "--json needs a file: --json=FILE"},
    // A mistyped option is no part of the tail, where its letters would choose options.
    {{"PW7", "--txt=/var/tmp/dupes.txt"}, "unknown option '--txt'"},
    {{"PW7", "--csvs=x"}, "unknown option '--csvs'"},
    {{"--keeps", "PW7"}, "unknown option '--keeps'"},
    {{"PW7", "--"}, "unknown option '--'"},
    {{"PW7", "--help=all"}, "--help takes no value"},
    {{"PW7", "--text=out/"}, "--text=out/ names a directory, not a file"},
    {{"PW7", "--csv=.."}, "--csv=.. names a directory, not a file"},
    {{"PW7", "--csv=dupes", "--json=./dupes"}, "--csv and --json name the same file ./dupes"},
    {{"PW7", "--text=out/../dupes.txt", "--csv=dupes.txt"},
     "--text and --csv name the same file dupes.txt"},
    {{"PW7", "--csv=bbs_dirs.dbf"},
     "--csv=bbs_dirs.dbf would replace BBS_DIRS.DBF, which the run itself uses"},
    {{"PW7", "--text=./BBS_DIRS.DUP"},
     "--text=./BBS_DIRS.DUP would replace BBS_DIRS.DUP, which the run itself uses"},
    {{"PW7", "--json=sub/../iname.FDX"},
     "--json=sub/../iname.FDX would replace INAME.FDX, which the run itself uses"},
    {{"PW7", "--csv=BBS_DIRS.LCK"},
     "--csv=BBS_DIRS.LCK would replace BBS_DIRS.LCK, which the run itself uses"},
    {{"PW7", "--text=bbs_dirs.bak"},
     "--text=bbs_dirs.bak would replace BBS_DIRS.BAK, which the run itself uses"},
    {{"PW7", "--csv=PAIRSCAN.OVL"},
     "--csv=PAIRSCAN.OVL would replace PAIRSCAN.OVL, which the run itself uses"},
    {{"PW7", "--json=./pairscan.exe"},
     "--json=./pairscan.exe would replace PAIRSCAN.EXE, which the run itself uses"},
    // The first problem is the one named.
    {{"--keep=oldest", "--csv="},
     "unknown keep rule 'oldest': --keep=newest, largest or first-area"},
};

TEST(CommandLine, ABadOptionIsAProblemNamedInOneLine)
{
    TemporaryDirectory directory;
    // With sub in place, sub/../iname.FDX is a real path back into the working directory.
    std::filesystem::create_directory("sub");
    for (const ProblemCase& problem_case : problem_cases)
        EXPECT_EQ(command_line_of(problem_case.arguments).usage_problem, problem_case.problem);
}

// The run's names are reserved only in the working directory, and only as whole names:
// BBS_DIRS.JSON shares no more than its stem with the run's files.
TEST(CommandLine, TheRunsOwnNamesInAnotherDirectoryAreFreeForExports)
{
    TemporaryDirectory directory;
    std::filesystem::create_directory("sub");
    CommandLine line = command_line_of({"PW7", "--csv=sub/BBS_DIRS.DBF", "--json=BBS_DIRS.JSON"});
    EXPECT_EQ(line.usage_problem, "");
    EXPECT_EQ(files_of(line), (std::vector<std::pair<ExportFormat, std::string>>{
                                  {csv, "sub/BBS_DIRS.DBF"}, {json, "BBS_DIRS.JSON"}}));
}

TEST(CommandLine, HelpAndVersionAreAskedForAnywhereInTheLine)
{
    TemporaryDirectory directory;
    EXPECT_EQ(command_line_of({"--help"}).request, PairscanRequest::help);
    EXPECT_EQ(command_line_of({"PW7", "--help"}).request, PairscanRequest::help);
    EXPECT_EQ(command_line_of({"PW7", "--version"}).request, PairscanRequest::version);
    EXPECT_EQ(command_line_of({"PW7"}).request, PairscanRequest::run);
    // Reading goes on behind --help, so a bad option later in the line is still reported.
    EXPECT_EQ(command_line_of({"--help", "--txt=x"}).usage_problem, "unknown option '--txt'");
}

// With the check set to here, an export may not replace an existing file that the names mode would
// read. With by_front_end the same lines pass.
TEST(CommandLine, AloneItKeepsTheExportsOffEveryFileThatANamingModeTakesForAListing)
{
    TemporaryDirectory directory;
    // The first two exist to be refused as targets; the third exists too, but its BBS_ prefix
    // keeps it out of the listings.
    for (const char* name : {"DIR1", "notes.txt", "BBS_DUPES.CSV"})
        write_file(name, "x");
    // dir1 is matched to the existing DIR1, and the message gives the name as it stands in the
    // directory.
    const ProblemCase over_listings[] = {
        {{"PW7", "--csv=dir1"},
         "--csv=dir1 would replace DIR1, which the names mode would read as a listing (export "
         "to a name that begins with BBS_, or elsewhere)"},
        {{"--text=./notes.txt", "PW7"},
         "--text=./notes.txt would replace notes.txt, which the names mode would read as a "
         "listing (export to a name that begins with BBS_, or elsewhere)"},
    };
    for (const ProblemCase& over_listing : over_listings) {
        EXPECT_EQ(command_line_of(over_listing.arguments).usage_problem, over_listing.problem);
        EXPECT_EQ(
            command_line_of(over_listing.arguments, ListingFilesCheck::by_front_end).usage_problem,
            "");
    }
    // BBS_DUPES.CSV passes although it exists, and dupes.json passes because there is no such file
    // to replace.
    EXPECT_EQ(command_line_of({"PW7", "--csv=BBS_DUPES.CSV", "--json=dupes.json"}).usage_problem,
              "");
}
} // namespace
