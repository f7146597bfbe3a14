/*
 * Checks how an argument list becomes a PrunewayCommandLine: which request it makes, which options
 * it fills in, and which one-line problem it names when it cannot be taken. The tests go through
 * command_line_of, which puts the program name in front and hands the list to
 * read_pruneway_command_line. Accepted lines are checked for an empty usage_problem and for the
 * fields of their batch, apply or undo part. Refused lines are checked for the exact wording and
 * for the usage_error request. Tests that name an area map write it into a temporary directory
 * first, since the reader opens the map while it reads the line. The last test ties the help text
 * to the table of batch options.
 */
#include "frontend/driver/command_line.h"

#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Takes the list by value, so that inserting the program name leaves the caller's case table as it
// was. The reader gets a count and an array as main does, but no null pointer follows the last
// argument: the count alone marks the end. For {"--batch"} the count is 2.
PrunewayCommandLine command_line_of(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "pruneway");
    return read_pruneway_command_line(static_cast<int>(arguments.size()), arguments.data());
}

// An accepted argument list and the request it must give.
struct RequestCase {
    std::vector<const char*> arguments;
    ProgramRequest request;
};

// The request does not depend on where its option stands: "--start=3" before "--batch" still gives
// a batch run, and "--dry-run" may come before "--apply-plan". Help wins over a batch run on the
// same line. An empty list is a valid line too and asks for the interactive program.
TEST(PrunewayCommandLine, NothingHelpVersionAndBatchAreTheRequestsItTakes)
{
    const RequestCase cases[] = {
        {{}, ProgramRequest::interactive},
        {{"--help"}, ProgramRequest::help},
        {{"--version"}, ProgramRequest::version},
        {{"--batch"}, ProgramRequest::batch},
        {{"--batch", "--help"}, ProgramRequest::help},
        {{"--start=3", "--batch"}, ProgramRequest::batch},
        {{"--apply-plan=plan.json"}, ProgramRequest::apply_plan},
        {{"--dry-run", "--apply-plan", "plan.json", "--delete-files"}, ProgramRequest::apply_plan},
        {{"--undo-plan=BBS_HOLD/BBS_PRUNE.LOG"}, ProgramRequest::undo_plan},
    };
    for (const RequestCase& request_case : cases) {
        PrunewayCommandLine line = command_line_of(request_case.arguments);
        // The problem text is printed on a mismatch, because a line refused by mistake shows up
        // here first as a wrong request.
        EXPECT_EQ(line.request, request_case.request) << line.usage_problem;
        EXPECT_EQ(line.usage_problem, "");
    }
}

// Covers both ways of disposing of the copies. Without "--delete-files" they are held, with an
// optional directory to hold them in; with it they are deleted. The two options exclude each
// other, so they are read from separate lines.
TEST(PrunewayCommandLine, AnApplyTakesItsPlanHoldingAndDisposal)
{
    PrunewayCommandLine line = command_line_of({"--apply-plan=plan.json", "--holding", "HOLD"});
    EXPECT_EQ(line.apply.plan_path, "plan.json");
    EXPECT_EQ(line.apply.holding, "HOLD");
    EXPECT_EQ(line.apply.dry_run, DryRun::no);
    EXPECT_EQ(line.apply.disposal, CopyDisposal::hold);
    // The second line is parsed from nothing, so the holding directory of the first must be gone:
    // the field is empty when the option is not given, not set to some default name.
    line = command_line_of({"--apply-plan=plan.json", "--dry-run", "--delete-files"});
    EXPECT_EQ(line.apply.dry_run, DryRun::yes);
    EXPECT_EQ(line.apply.disposal, CopyDisposal::delete_file);
    EXPECT_FALSE(line.apply.holding);
    EXPECT_EQ(command_line_of({"--undo-plan=J"}).undo_journal, "J");
}

// Pins what a bare "--batch" means, since scripts that leave options out depend on these values.
// The end of the range has no default number: it stays unset, which differs from any number the
// user could give.
TEST(PrunewayCommandLine, TheDefaultsAreThoseOfTheBatchRun)
{
    BatchOptions options = command_line_of({"--batch"}).batch;
    EXPECT_EQ(options.naming_mode, NamingMode::dir_numbers);
    EXPECT_EQ(options.start, 1);
    EXPECT_FALSE(options.end.has_value());
    EXPECT_EQ(options.listing_name, "pcbfiles.lst");
    EXPECT_EQ(options.header_layout, channel1_layout);
    EXPECT_EQ(options.delete_listings, DeleteListings::no);
    EXPECT_EQ(options.finder_use, FinderUse::run);
    EXPECT_EQ(options.finder_choice.match_mode, MatchMode::full_name);
    EXPECT_EQ(options.finder_choice.printer_codes, PrinterCodeSet::none);
    // No export file is asked for by default, yet the keep rule already has its value, so that it
    // need not be set before an export is added.
    EXPECT_TRUE(options.exports.files.empty());
    EXPECT_EQ(options.exports.keep_rule, KeepRule::newest);
}

// The same options as --name=value and as --name value, and abbreviated as GNU programs take
// them.
TEST(PrunewayCommandLine, ValuesAfterAnEqualsSignOrAsTheNextArgument)
{
    TemporaryDirectory directory;
    // Three spellings of one command line, checked against one set of expected values. The
    // abbreviations must each fit a single option: "--hea" is long enough to tell "--header" from
    // "--help", and "--del" is enough here because the line asks for a batch run.
    for (const std::vector<const char*>& arguments :
         {std::vector<const char*>{"--batch", "--start=3", "--end=40", "--header=13,10,30,0",
                                   "--delete", "--match=short", "--codes=laserjet",
                                   "--csv=dupes.csv", "--keep=largest"},
          std::vector<const char*>{"--batch", "--start", "3", "--end", "40", "--header",
                                   "13,10,30,0", "--delete", "--match", "short", "--codes",
                                   "laserjet", "--csv", "dupes.csv", "--keep", "largest"},
          std::vector<const char*>{"--bat", "--sta=3", "--en=40", "--hea=13,10,30,0", "--del",
                                   "--ma=short", "--co=laserjet", "--cs=dupes.csv",
                                   "--ke=largest"}}) {
        PrunewayCommandLine line = command_line_of(arguments);
        // The second argument tells the spellings apart in a failure message: "--start=3",
        // "--start" or "--sta=3". The assertion ends the test at a refused line, whose options
        // would only add further failures.
        ASSERT_EQ(line.usage_problem, "") << arguments[1];
        EXPECT_EQ(line.request, ProgramRequest::batch);
        const BatchOptions& options = line.batch;
        EXPECT_EQ(options.start, 3);
        EXPECT_EQ(options.end, 40);
        // The parentheses around the braced value are needed: the macro would otherwise split it
        // at its commas and see too many arguments.
        EXPECT_EQ(options.header_layout, (HeaderLayout{13, 10, 30, 0}));
        EXPECT_EQ(options.delete_listings, DeleteListings::yes);
        EXPECT_EQ(options.finder_choice.match_mode, MatchMode::short_name);
        EXPECT_EQ(options.finder_choice.printer_codes, PrinterCodeSet::laserjet);
        // Must stop the test when it fails, because the next check reads the first element.
        ASSERT_EQ(options.exports.files.size(), 1u);
        EXPECT_EQ(options.exports.files[0].path, "dupes.csv");
        EXPECT_EQ(options.exports.keep_rule, KeepRule::largest);
    }
}

// One option added to "--batch", with the naming and the header it must lead to. Each row gives
// both, so it also shows that setting one leaves the other at its default.
struct ChoiceCase {
    const char* argument;
    NamingMode naming_mode;
    HeaderLayout header_layout;
};

// The header letters are taken in either case, while the naming words are not: "Names" is among
// the refused lines further down. The two headers given as numbers lie at the ends of their
// ranges. In "2,1,1,0" each number is the lowest allowed, and in "99,98,74,74" each is the
// highest, the name line being at most one less than the first entry line.
TEST(PrunewayCommandLine, NamingAndHeaderTakeTheQuestionsChoices)
{
    const ChoiceCase cases[] = {
        {"--naming=dirxx", NamingMode::dir_numbers, channel1_layout},
        {"--naming=names", NamingMode::names, channel1_layout},
        {"--naming=one-file", NamingMode::one_file, channel1_layout},
        {"--header=w", NamingMode::dir_numbers, wolkin_layout},
        {"--header=W", NamingMode::dir_numbers, wolkin_layout},
        {"--header=H", NamingMode::dir_numbers, channel1_layout},
        {"--header=2,1,1,0", NamingMode::dir_numbers, {2, 1, 1, 0}},
        {"--header=99,98,74,74", NamingMode::dir_numbers, {99, 98, 74, 74}},
    };
    for (const ChoiceCase& choice_case : cases) {
        PrunewayCommandLine line = command_line_of({"--batch", choice_case.argument});
        ASSERT_EQ(line.usage_problem, "") << choice_case.argument;
        EXPECT_EQ(line.batch.naming_mode, choice_case.naming_mode) << choice_case.argument;
        EXPECT_EQ(line.batch.header_layout, choice_case.header_layout) << choice_case.argument;
    }
}

// The limits themselves are accepted: 500 for the start, 999 for the end, and a range of one
// listing where both are 7. A start of 0 is no listing number but the choice to run the dupe
// finder alone.
TEST(PrunewayCommandLine, TheRangeEndsAsTheQuestionsAllow)
{
    EXPECT_EQ(command_line_of({"--batch", "--start=500", "--end=999"}).batch.end, 999);
    EXPECT_EQ(command_line_of({"--batch", "--start=7", "--end=7"}).batch.start, 7);
    PrunewayCommandLine alone = command_line_of({"--batch", "--start=0"});
    EXPECT_EQ(alone.usage_problem, "");
    EXPECT_TRUE(runs_finder_alone(alone.batch));
}

// An area map replaces the numbered range as the source of listings. A start of 0 still takes
// precedence: the map is accepted, but no listings are read through it.
TEST(PrunewayCommandLine, AnAreaMapNamesTheListingsUnlessTheDupeFinderRunsAlone)
{
    TemporaryDirectory directory;
    // A map line is an area key and a further field, parted by a tab. The file must exist before
    // the line is read, or the reader reports that it cannot be opened.
    write_file("good.map", "1\tup\n");
    PrunewayCommandLine named =
        command_line_of({"--batch", "--areas=good.map", "--format=descript-ion", "--no-finder"});
    EXPECT_EQ(named.usage_problem, "");
    EXPECT_TRUE(reads_area_listings(named.batch));
    EXPECT_EQ(named.batch.listing_layout, ListingLayout::descript_ion);
    // Asking for "auto" leaves the layout unset, whereas a named layout such as "descript-ion" is
    // stored.
    EXPECT_EQ(
        command_line_of({"--batch", "--areas=good.map", "--format=auto"}).batch.listing_layout,
        std::nullopt);
    PrunewayCommandLine alone = command_line_of({"--batch", "--start=0", "--areas=good.map"});
    EXPECT_EQ(alone.usage_problem, "");
    EXPECT_TRUE(runs_finder_alone(alone.batch));
    EXPECT_FALSE(reads_area_listings(alone.batch));
}

// A refused argument list and the full text of the problem it must be refused with.
struct ProblemCase {
    std::vector<const char*> arguments;
    const char* problem;
};

// The texts are compared whole, so a change of wording in the reader has to be made here as well.
// Many rows pair options that are fine alone but not together, and the message then names the
// option that has no use.
TEST(PrunewayCommandLine, AnyOtherLineIsAUsageProblemNamedInOneLine)
{
    TemporaryDirectory directory;
    // The first line of this map is good and the second is not, so that the expected message
    // proves the line number in "bad.map:2" is counted and not fixed.
    write_file("bad.map", "1\tup\nthree\tdown\n");
    write_file("good.map", "1\tup\n");
    // Some limits depend on other values of the same line. The name line must lie above the first
    // entry line, so "5,5,20,0" is told 1 to 4 and "12,0,20,0" is told 1 to 11. "pcbfiles.list"
    // has 13 characters, one more than a listing name may have. "--del" is ambiguous with
    // "--apply-plan", though a batch run takes it for "--delete". "--n" fits both "--naming" and
    // "--no-finder".
    const ProblemCase cases[] = {
        {{"--nonsense"}, "unknown option '--nonsense'"},
        {{"extra"}, "unexpected argument 'extra'"},
        {{"--batch", "extra"}, "unexpected argument 'extra'"},
        {{"--help", "extra"}, "unexpected argument 'extra'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--batch", "--n"}, "ambiguous option '--n'"},
        {{"--batch", "--delete=yes"}, "--delete takes no value"},
        {{"--batch", "--start"}, "--start needs a value"},
        {{"--start=3"}, "--start is an option of --batch"},
        {{"--dry-run"}, "unknown option '--dry-run'"},
        {{"--apply-plan=P", "--del"}, "ambiguous option '--del'"},
        {{"--undo-plan=J", "--holding=H"}, "--holding is an option of --apply-plan"},
        {{"--batch", "--apply-plan=P"}, "--apply-plan is no option of --batch"},
        {{"--apply-plan=P", "--undo-plan=J"}, "--apply-plan and --undo-plan exclude each other"},
        {{"--apply-plan=P", "--holding=H", "--delete-files"},
         "--holding and --delete-files exclude each other"},
        {{"--apply-plan"}, "--apply-plan needs a value"},
        {{"--csv=dupes.csv"}, "--csv is an option of --batch"},
        {{"--batch", "--naming=Names"},
         "unknown naming 'Names': --naming=dirxx, names or one-file"},
        {{"--batch", "--start=501"}, "--start=501 is not a number from 0 to 500"},
        {{"--batch", "--start=-1"}, "--start=-1 is not a number from 0 to 500"},
        {{"--batch", "--start=+5"}, "--start=+5 is not a number from 0 to 500"},
        {{"--batch", "--start= 5"}, "--start= 5 is not a number from 0 to 500"},
        {{"--batch", "--start=5x"}, "--start=5x is not a number from 0 to 500"},
        {{"--batch", "--start=99999999999"}, "--start=99999999999 is not a number from 0 to 500"},
        {{"--batch", "--end=0"}, "--end=0 is not a number from 1 to 999"},
        {{"--batch", "--end=1000"}, "--end=1000 is not a number from 1 to 999"},
        {{"--batch", "--start=7", "--end=6"}, "--end=6 lies below --start=7"},
        {{"--batch", "--header=c"},
         "unknown header 'c': --header=h, w or FIRST,NAMELINE,NAMECOL,NUMCOL"},
        {{"--batch", "--header=12,3,20"},
         "unknown header '12,3,20': --header=h, w or FIRST,NAMELINE,NAMECOL,NUMCOL"},
        {{"--batch", "--header=1,1,20,0"},
         "--header=1,1,20,0: the first entry line is a number from 2 to 99"},
        {{"--batch", "--header=100,3,20,0"},
         "--header=100,3,20,0: the first entry line is a number from 2 to 99"},
        {{"--batch", "--header=5,5,20,0"},
         "--header=5,5,20,0: the name line is a number from 1 to 4"},
        {{"--batch", "--header=12,0,20,0"},
         "--header=12,0,20,0: the name line is a number from 1 to 11"},
        {{"--batch", "--header=12,3,75,0"},
         "--header=12,3,75,0: the name column is a number from 1 to 74"},
        {{"--batch", "--header=12,3,20,"},
         "--header=12,3,20,: the number column is a number from 0 to 74"},
        {{"--batch", "--naming=one-file", "--listing="},
         "--listing needs a file name: --listing=NAME"},
        {{"--batch", "--naming=one-file", "--listing=lists/all.lst"},
         "--listing=lists/all.lst is not a name of the listing directory: give it without a "
         "path"},
        {{"--batch", "--naming=one-file", "--listing=pcbfiles.list"},
         "--listing=pcbfiles.list is longer than 12 characters"},
        {{"--batch", "--listing=all.lst"}, "--listing is an option of --naming=one-file"},
        {{"--batch", "--naming=names", "--end=4"}, "--end is an option of --naming=dirxx"},
        {{"--batch", "--start=0", "--delete"},
         "--delete has no use with --start=0, which runs the dupe finder alone"},
        {{"--batch", "--start=0", "--no-finder"},
         "--no-finder has no use with --start=0, which runs the dupe finder alone"},
        {{"--batch", "--no-finder", "--match=short"}, "--match has no use with --no-finder"},
        {{"--batch", "--no-finder", "--text=dupes.txt"}, "--text has no use with --no-finder"},
        {{"--batch", "--match=Short"}, "unknown match 'Short': --match=full or short"},
        {{"--batch", "--codes=hp"}, "unknown codes 'hp': --codes=none, epson or laserjet"},
        {{"--batch", "--keep=oldest"},
         "unknown keep rule 'oldest': --keep=newest, largest or first-area"},
        {{"--batch", "--json="}, "--json needs a file: --json=FILE"},
        {{"--batch", "--csv=d", "--text=./d"}, "--csv and --text name the same file ./d"},
        {{"--batch", "--csv=BBS_DIRS.DBF"},
         "--csv=BBS_DIRS.DBF would replace BBS_DIRS.DBF, which the run itself uses"},
        {{"--batch", "--disk-csv=disk.csv"}, "--disk-csv needs the area map: --areas=FILE"},
        {{"--batch", "--areas=areas.map"}, "areas.map: No such file or directory"},
        {{"--batch", "--protect=1"}, "--protect needs the area map: --areas=FILE"},
        {{"--batch", "--areas", "bad.map"},
         "bad.map:2: the area key \"three\" does not begin with a number from 1 to 999"},
        {{"--batch", "--format=files-bbs"}, "--format needs the area map: --areas=FILE"},
        {{"--batch", "--areas=good.map", "--format=dbase"},
         "unknown layout 'dbase': --format=auto, pcboard, files-bbs, synchronet-filelist or "
         "descript-ion"},
        {{"--batch", "--areas=good.map", "--format=FILES-BBS"},
         "unknown layout 'FILES-BBS': --format=auto, pcboard, files-bbs, synchronet-filelist or "
         "descript-ion"},
        {{"--batch", "--areas=good.map", "--naming=dirxx"},
         "--naming has no use with --areas, whose map names the listings"},
        {{"--batch", "--areas=good.map", "--start=1"},
         "--start has no use with --areas, whose map names the listings"},
        {{"--batch", "--areas=good.map", "--end=3"},
         "--end has no use with --areas, whose map names the listings"},
        {{"--batch", "--areas=good.map", "--naming=one-file", "--listing=all.lst"},
         "--naming has no use with --areas, whose map names the listings"},
        {{"--batch", "--areas=good.map", "--delete"},
         "--delete has no use with --areas: the map's listings are the board's own description "
         "files, never deleted"},
        {{"--batch", "--areas=good.map", "--start=0", "--format=auto"},
         "--format has no use with --start=0, which runs the dupe finder alone"},
        {{"--batch", "--areas=bad.map", "--format=auto"},
         "bad.map:2: the area key \"three\" does not begin with a number from 1 to 999"},
        // The first problem is the one named.
        {{"--batch", "--start=900", "--nonsense"}, "--start=900 is not a number from 0 to 500"},
    };
    for (const ProblemCase& problem_case : cases) {
        PrunewayCommandLine line = command_line_of(problem_case.arguments);
        EXPECT_EQ(line.usage_problem, problem_case.problem);
        // A problem text alone is not enough: the request must change as well, so that a caller
        // that looks only at the request does not start a run from a refused line.
        EXPECT_EQ(line.request, ProgramRequest::usage_error) << problem_case.problem;
    }
}

// The batch options come from the reader's own table, so an option added there without a word in
// the help fails this test. The options that choose or serve the other requests are listed by hand
// and must be added here when new ones appear.
TEST(PrunewayCommandLine, TheHelpListsEveryOptionOfTheBatchRun)
{
    std::string_view help = pruneway_help_text();
    for (const BatchOptionName& name : batch_option_names())
        EXPECT_NE(help.find("--" + std::string(name.name)), std::string_view::npos) << name.name;
    for (std::string_view line :
         {"--batch", "--help", "--version", "--apply-plan=PLAN", "--dry-run", "--holding=DIR",
          "--delete-files", "--undo-plan=JOURNAL"})
        EXPECT_NE(help.find(line), std::string_view::npos) << line;
    // The three texts are nested: the short usage text begins the usage text for pruning, and that
    // begins the help. An edit to the beginning of one has to keep the others in step.
    EXPECT_TRUE(help.starts_with(pruneway_usage_text(UsageOf::pruning)));
    EXPECT_TRUE(pruneway_usage_text(UsageOf::pruning).starts_with(pruneway_usage_text()));
}
} // namespace
