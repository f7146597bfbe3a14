/*
 * Turns the program's arguments into one PrunewayCommandLine: what is asked for, the values taken
 * for it, and the usage problem if there is one. getopt_long scans a copy of the arguments with an
 * option list built from fixed entries and the batch options' table; each option is taken as it is
 * met, and the first problem is remembered. Only after the scan are the options judged together,
 * those of pruning before those of the batch run. The help and usage texts are put together here
 * too, the help partly from tables.
 */
#include "frontend/driver/command_line.h"

#include "common/pass_on_help.h"

#include <getopt.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr std::string_view usage_text = "Usage: pruneway\n"
                                        "       pruneway --batch [OPTION]...\n"
                                        "       pruneway --help | --version\n";
// After the usage error of a line that applies or undoes a prune plan, and in the help.
constexpr std::string_view pruning_usage_text =
    "       pruneway --apply-plan=PLAN [--dry-run] [--holding=DIR | --delete-files]\n"
    "       pruneway --undo-plan=JOURNAL\n";

// The help is split where text made from tables goes in. This part ends in "[auto]:", which the
// lines of layout_help_lines continue, so the pieces have to be joined in the order that
// pruneway_help_text uses.
constexpr std::string_view help_before_layouts =
    "\n"
    "Run it in the BBS's listing directory. Alone, it asks its setup questions on an\n"
    "80 x 25 colour screen, converts the listings into BBS_DIRS.DBF and offers to run\n"
    "the dupe finder pairscan (stored beside them as pairscan.ovl), which writes\n"
    "BBS_DIRS.DUP.\n"
    "\n"
    "With --batch it does the same without a screen, for scheduled jobs and scripts,\n"
    "the answers taken from these options (the default in brackets):\n"
    "  --naming=dirxx|names|one-file  how the listings are named [dirxx]\n"
    "  --start=N         the first DIRxx number, 0 to 500 [1]; 0 runs the dupe finder\n"
    "                    alone on the table of an earlier run\n"
    "  --end=N           the last DIRxx number, START to 999 [the highest one here]\n"
    "  --listing=NAME    the one file of --naming=one-file [pcbfiles.lst]\n"
    "  --header=h|w|FIRST,NAMELINE,NAMECOL,NUMCOL  the header layout [h]\n"
    "  --format=LAYOUT   the layout of the listings of --areas, whose map then names\n"
    "                    the listings (an area's FILES.BBS where it names none) [auto]:\n";

constexpr std::string_view help_after_layouts =
    "  --delete          delete each listing once its records are safely on disk\n"
    "  --no-finder       do not run the dupe finder\n"
    "  --dupes-status    end with status 4 when the dupe finder found dupe groups\n"
    "  --match=full|short  match full names or their first six characters [full]\n"
    "  --codes=none|epson|laserjet  printer codes in BBS_DIRS.DUP [none]\n";

constexpr std::string_view help_after_exports =
    "It prints a line for each listing and the summary on standard output, and its\n"
    "errors on standard error.\n"
    "\n"
    "Exit status:\n"
    "  0  the run ended with its summary, and its dupe finder, if it ran, succeeded\n"
    "  1  an error, or a dupe finder that failed (in a batch run also one that wrote\n"
    "     no report, or not every export)\n"
    "  2  a usage error; nothing was touched\n"
    "A batch run ends with 0 only when it converted records and its dupe finder\n"
    "succeeded or was left out (--no-finder); it also ends with\n"
    "  3  when it converted no record, or too few (ten or fewer) for the dupe finder\n"
    "  4  with --dupes-status, when the dupe finder found at least one dupe group\n"
    "With --start=0 it converts nothing, and its status is the dupe finder's: 0, 1\n"
    "or 4. pairscan itself ends with 0 (its refusals too), 1 after an error, 2 for\n"
    "a usage error and 3 when the report was written but an export was not.\n"
    "\n"
    "With --apply-plan it applies a prune plan of pairscan --plan in the plan's\n"
    "listing directory: each copy to remove is checked against the plan and the kept\n"
    "copy, byte for byte, then moved into the holding directory and its entry taken\n"
    "out of its listing (the original kept there); every step is journaled in\n"
    "DIR/BBS_PRUNE.LOG, and the same command goes on after an interruption.\n"
    "  --dry-run         print every action and skip, and touch nothing\n"
    "  --holding=DIR     the holding directory [BBS_HOLD]\n"
    "  --delete-files    delete the copies instead of moving them (an undo then\n"
    "                    restores the listings only)\n"
    "  --undo-plan=JOURNAL  put back what the applies of the journal did\n"
    "Exit status of --apply-plan and --undo-plan:\n"
    "  0  every action applied (or put back)\n"
    "  1  an error, or another run holds the directory\n"
    "  2  a usage error, or a plan or journal of another directory\n"
    "  3  some actions skipped, each named with its reason\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Example: pruneway --batch --end=40 --match=short --text=BBS_DUPES.TXT\n";

// A line for each layout of --format: its name, and its help in a column after the widest.
std::string layout_help_lines()
{
    // The widest name is found first so that every help text starts two spaces after it: names of
    // 9 and 4 letters are padded with 2 and 7 spaces. The subtraction below cannot wrap around, as
    // no name is longer than the widest.
    std::size_t widest = 0;
    for (const LayoutChoice& choice : layout_choices)
        widest = std::max(widest, choice.name.size());
    std::string lines;
    for (const LayoutChoice& choice : layout_choices)
        lines += "    " + std::string(choice.name) +
                 std::string(widest + 2 - choice.name.size(), ' ') + std::string(choice.help) +
                 "\n";
    return lines;
}

// getopt_long's codes of the options that are not the batch run's; those are coded by their
// place among batch_option_names() from batch_option_code on.
constexpr int batch_code = 1000, help_code = 1001, version_code = 1002;
// All these codes lie far above any character, since getopt_long also returns '?' and ':' and
// reports a bad short option by its character. refused_option_problem relies on that when it takes
// a code from batch_code up for a long option.
constexpr int apply_plan_code = 1003, dry_run_code = 1004, holding_code = 1005,
              delete_files_code = 1006, undo_plan_code = 1007;
// No fixed code may lie from here on, as the batch options are numbered upwards without a limit.
// The code minus 1100 is the place in the table: --end, at index 2, has 1102.
constexpr int batch_option_code = 1100;

// Whether the line applies or undoes a prune plan: it names --apply-plan or --undo-plan in full.
// Only such a line knows the options of pruning, so that the batch run's abbreviations (--del
// for --delete) stay as they were.
enum class PruningOptions { known, unknown };

PruningOptions pruning_options_of(const std::vector<char*>& pointers)
{
    // Runs before getopt_long, because the answer decides which options that call gets to know.
    // The character after the name must end the argument or be an equals sign, so a longer word
    // that merely begins with --apply-plan does not count. The null pointer that closes the list
    // is skipped.
    for (const char* argument : pointers)
        if (argument != nullptr)
            for (std::string_view name : {"--apply-plan", "--undo-plan"})
                if (std::string_view(argument).starts_with(name) &&
                    (argument[name.size()] == '\0' || argument[name.size()] == '='))
                    return PruningOptions::known;
    return PruningOptions::unknown;
}

std::vector<option> long_options(PruningOptions pruning)
{
    std::vector<option> options{{"batch", no_argument, nullptr, batch_code},
                                {"help", no_argument, nullptr, help_code},
                                {"version", no_argument, nullptr, version_code}};
    if (pruning == PruningOptions::known)
        options.insert(options.end(), {{"apply-plan", required_argument, nullptr, apply_plan_code},
                                       {"dry-run", no_argument, nullptr, dry_run_code},
                                       {"holding", required_argument, nullptr, holding_code},
                                       {"delete-files", no_argument, nullptr, delete_files_code},
                                       {"undo-plan", required_argument, nullptr, undo_plan_code}});
    // The counting follows batch_option_names(), the order in which take_option turns a code back
    // into an entry. Sorting the options or leaving one out here would hand values to the wrong
    // option.
    int code = batch_option_code;
    // Each name ends where its text in the program ends, so its data is a C string.
    for (const BatchOptionName& name : batch_option_names())
        options.push_back({name.name.data(), name.takes_value ? required_argument : no_argument,
                           nullptr, code++});
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

std::string long_name_of(const std::vector<option>& options, int code)
{
    for (const option& entry : options)
        if (entry.name != nullptr && entry.val == code)
            return std::string("--") + entry.name;
    return {};
}

// Why getopt_long refused the argument: a short option, an unknown or ambiguous long one, or
// a value given to an option that takes none.
std::string refused_option_problem(const std::vector<option>& options, std::string_view argument,
                                   int option_code)
{
    // For a long option given a value that it does not take, getopt_long leaves the option's own
    // code in optopt: --batch=1 yields 1000, and so "--batch takes no value". An unknown or
    // ambiguous long option leaves 0, a short one its character.
    if (option_code >= batch_code)
        return long_name_of(options, option_code) + " takes no value";
    if (option_code != 0 || !argument.starts_with("--"))
        return "unknown option '" +
               (option_code != 0 ? std::string("-") + static_cast<char>(option_code)
                                 : std::string(argument)) +
               "'";
    // For "--foo=bar" the length is 5 - 2, which gives "foo". Without an equals sign find returns
    // npos, and the length is still so large that substr takes the whole rest.
    std::string_view name = argument.substr(2, argument.find('=') - 2);
    // More than one option beginning with the text means that it was too short: --h fits both
    // --header and --help.
    long matches = std::count_if(options.begin(), options.end(), [&](const option& entry) {
        return entry.name != nullptr && std::string_view(entry.name).starts_with(name);
    });
    return std::string(matches > 1 ? "ambiguous" : "unknown") + " option '--" + std::string(name) +
           "'";
}

// What the line asks for, before the options are checked together.
struct OptionsRead {
    bool batch = false;
    bool help = false;
    bool version = false;
    std::vector<BatchOptionName> given;
    std::vector<std::string> pruning_given; // the options of pruning, as written
    std::string problem;                    // the first one met
};

// Takes an option of pruning; false for any other.
bool take_pruning_option(PrunewayCommandLine& line, int code, const char* value)
{
    // The value is null for --dry-run and --delete-files, whose branches do not read it; the
    // others are declared with a required argument, so getopt_long delivers theirs.
    if (code == apply_plan_code)
        line.apply.plan_path = value;
    else if (code == dry_run_code)
        line.apply.dry_run = DryRun::yes;
    else if (code == holding_code)
        line.apply.holding = value;
    else if (code == delete_files_code)
        line.apply.disposal = CopyDisposal::delete_file;
    else if (code == undo_plan_code)
        line.undo_journal = value;
    else
        return false;
    return true;
}

void take_option(OptionsRead& read, PrunewayCommandLine& line, const std::vector<option>& options,
                 int code, const char* value)
{
    std::string problem;
    if (take_pruning_option(line, code, value))
        read.pruning_given.push_back(long_name_of(options, code));
    else if (code == batch_code)
        read.batch = true;
    else if (code == help_code)
        read.help = true;
    else if (code == version_code)
        read.version = true;
    else {
        const BatchOptionName& name = batch_option_names()[code - batch_option_code];
        read.given.push_back(name);
        // An option without a value arrives with a null pointer, from which no string_view may be
        // made, so it is passed as empty text.
        problem = take_batch_option(line.batch, name, value != nullptr ? value : "");
    }
    if (read.problem.empty())
        read.problem = problem;
}

OptionsRead read_options(std::vector<char*>& pointers, PrunewayCommandLine& line)
{
    std::vector<option> options = long_options(pruning_options_of(pointers));
    OptionsRead read;
    int count = static_cast<int>(pointers.size()) - 1;
    // Keeps getopt_long from printing messages of its own, because the problem goes back to the
    // caller. opterr, optind, optarg and optopt are globals, so two scans must not run at the same
    // time.
    opterr = 0;
    optind = 0; // glibc starts its scan anew
    // The text ":" declares no short options. Its colon makes getopt_long return ':' for a missing
    // value, which would otherwise come back as '?' like an unknown option.
    for (int code;
         (code = getopt_long(count, pointers.data(), ":", options.data(), nullptr)) != -1;) {
        std::string problem;
        if (code == '?')
            problem = refused_option_problem(options, pointers[optind - 1], optopt);
        else if (code == ':')
            problem = long_name_of(options, optopt) + " needs a value";
        else
            take_option(read, line, options, code, optarg);
        if (read.problem.empty())
            read.problem = problem;
    }
    // getopt_long moves plain words behind the options, so whatever stands from optind on is a
    // word that pruneway has no use for.
    if (read.problem.empty() && optind < count)
        read.problem = "unexpected argument '" + std::string(pointers[optind]) + "'";
    return read;
}

bool given(const OptionsRead& read, std::string_view option)
{
    // Comparing full names is enough, because long_name_of records the whole option even where an
    // abbreviation was typed.
    return std::ranges::count(read.pruning_given, option) > 0;
}

// The problem of the options of pruning taken together, or empty; the request they make.
std::string pruning_problem(const OptionsRead& read, ProgramRequest& request)
{
    if (read.pruning_given.empty())
        return {};
    bool apply = given(read, "--apply-plan");
    bool undo = given(read, "--undo-plan");
    // Batch options count without --batch as well: --undo-plan=J --end=5 is refused here.
    if (read.batch || !read.given.empty())
        return read.pruning_given.front() + " is no option of --batch";
    if (apply && undo)
        return "--apply-plan and --undo-plan exclude each other";
    if (given(read, "--holding") && given(read, "--delete-files"))
        return "--holding and --delete-files exclude each other";
    // Without --apply-plan every pruning option but --undo-plan is out of place. That covers
    // --holding --apply-plan=P, where --holding takes the next word as its value. Once the loop is
    // passed, --undo-plan must have been given.
    if (!apply)
        for (const std::string& option : read.pruning_given)
            if (option != "--undo-plan")
                return option + " is an option of --apply-plan";
    request = apply ? ProgramRequest::apply_plan : ProgramRequest::undo_plan;
    return {};
}

} // namespace

PrunewayCommandLine read_pruneway_command_line(int argument_count, const char* const* arguments)
{
    // getopt_long reorders what it reads; the caller's arguments stay as they are.
    std::vector<std::string> copies(arguments, arguments + argument_count);
    std::vector<char*> pointers;
    for (std::string& copy : copies)
        pointers.push_back(copy.data());
    // Closes the list as argv is closed; read_options subtracts this entry from its count.
    pointers.push_back(nullptr);
    PrunewayCommandLine line;
    // Decided before the options are read, so that a line refused during the scan still gets the
    // usage text of pruning.
    if (pruning_options_of(pointers) == PruningOptions::known)
        line.usage_of = UsageOf::pruning;
    OptionsRead read = read_options(pointers, line);
    line.usage_problem = read.problem;
    ProgramRequest pruning_request = ProgramRequest::interactive;
    // --help and --version skip the checks of the options taken together, but not a problem met in
    // the scan: --help --end=x is still a usage error.
    if (line.usage_problem.empty() && !read.help && !read.version)
        line.usage_problem = pruning_problem(read, pruning_request);
    if (line.usage_problem.empty() && !read.help && !read.version) {
        if (!read.batch && !read.given.empty())
            line.usage_problem = option_text(read.given.front()) + " is an option of --batch";
        else if (read.batch)
            line.usage_problem = batch_options_problem(line.batch, read.given);
    }
    // The order sets what wins: a problem, then help, version and batch. When none of them
    // applies, pruning_request is left, which is interactive unless pruning_problem has changed
    // it.
    if (!line.usage_problem.empty())
        line.request = ProgramRequest::usage_error;
    else if (read.help)
        line.request = ProgramRequest::help;
    else if (read.version)
        line.request = ProgramRequest::version;
    else if (read.batch)
        line.request = ProgramRequest::batch;
    else
        line.request = pruning_request;
    return line;
}

std::string_view pruneway_help_text()
{
    // Static, because the caller gets only a view of the text, which has to outlive the call.
    static const std::string help_text = std::string(usage_text) + std::string(pruning_usage_text) +
                                         std::string(help_before_layouts) + layout_help_lines() +
                                         std::string(help_after_layouts) + batch_help_lines() +
                                         std::string(help_after_exports);
    return help_text;
}

std::string_view pruneway_usage_text(UsageOf usage)
{
    // The joined text needs storage that lasts beyond the call, as it is returned as a view;
    // usage_text is a constant and has it already.
    static const std::string with_pruning =
        std::string(usage_text) + std::string(pruning_usage_text);
    return usage == UsageOf::pruning ? std::string_view(with_pruning) : usage_text;
}
