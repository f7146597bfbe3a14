// pairscan: the dupe finder. Started by pruneway on the screen it shares, or from a shell.
#include "common/pass_on_help.h"
#include "common/program_contract.h"
#include "common/project_version.h"
#include "dupefinder/command_line.h"
#include "dupefinder/dupe_finder_driver.h"
#include "dupefinder/fatal_error.h"
#include "dupefinder/interruption_guard.h"
#include "dupefinder/listed_records.h"
#include "dupefinder/upload_check.h"
#include "filebase/areas_template.h"
#include "platform/files.h"
#include "platform/shared_screen.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {
// Printed alone on standard error after a usage problem and as the head of the --help answer, so
// it has to read well with and without the text that follows it there.
constexpr std::string_view usage_text =
    "Usage: pairscan TAIL [EXPORT]...\n"
    "       pairscan --check NAME... [--match=full|short]\n"
    "       pairscan --areas=FILE --check-file=PATH... [--check NAME...]\n"
    "       pairscan --areas-template\n"
    "       pairscan --help | --version\n";

// The last line ends in a colon and leads into the option lines that finder_help_lines supplies,
// so nothing may come between the two.
constexpr std::string_view help_before_exports =
    "\n"
    "Finds the suspected duplicate files of the table BBS_DIRS.DBF in the working\n"
    "directory and writes them into the report BBS_DIRS.DUP.\n"
    "\n"
    "The arguments that are no options (every option begins with --), joined by\n"
    "blanks, form the command tail. It must hold the access token PW7; the lower-case\n"
    "letters s, e and l anywhere in it choose the options:\n"
    "  s  short-name mode: names match on their first six characters\n"
    "  e  Epson printer codes in the report\n"
    "  l  LaserJet printer codes in the report (wins over e)\n"
    "\n"
    "Exports of the report's groups, written after it; these options, before or\n"
    "after the token, are not part of the tail (FILE may also be the next argument):\n";

// The statuses described here are what a board's upload event relies on. main returns the result
// of run_upload_check as it is, so a change to those values has to be made in this text too.
constexpr std::string_view help_after_exports =
    "\n"
    "--areas-template writes an area map with a commented line for every area of\n"
    "the table to standard output.\n"
    "\n"
    "Checking an upload, for a board's upload event (no access token needed):\n"
    "  --check NAME...        print each record of the table that a name matches,\n"
    "                         one a line (name, area number, area name, size,\n"
    "                         date, separated by tabs); - reads one name a line\n"
    "                         from standard input\n"
    "  --match=full|short     names match as the report's full or short names\n"
    "                         [full], without regard to case\n"
    "  --check-file=PATH...   with --areas: print each file of the mapped areas\n"
    "                         that holds the same bytes (the path, the copy's\n"
    "                         path, its area key and area name)\n"
    "The check waits up to 30 s for a conversion that holds the directory and\n"
    "writes no file. Status 0: no dupe; 1: a dupe; 2: a usage error, or the\n"
    "table, a file or standard input could not be read.\n"
    "\n"
    "Examples: pairscan PW7sl\n"
    "          pairscan PW7 --csv=dupes.csv --text=dupes.txt --keep=largest\n"
    "          pairscan PW7 --areas=BBS_AREAS.MAP --plan=BBS_PLAN.JSON --protect=3\n"
    "          pairscan --check PKZ204G.ZIP --match=short\n";

std::string help_text()
{
    return std::string(usage_text) + std::string(help_before_exports) + finder_help_lines() +
           std::string(help_after_exports);
}

// The date is that of the local time zone, not of UTC, so near midnight it can differ from the UTC
// date by a day.
CalendarDate todays_date()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A tm counts years from 1900 and months from 0, but days from 1: tm_year 95, tm_mon 11 and
    // tm_mday 31 become 1995, 12, 31.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// The screen pruneway shares, else the current line of a terminal that can rewrite it, else
// lines of text.
StatusDisplay choose_status_display(TextScreen* shared_screen)
{
    if (shared_screen != nullptr)
        return status_on_shared_screen(*shared_screen);
    // The controls exist only inside this if, so they are moved into the display. An empty result
    // falls through to the lines of text.
    if (std::optional<TerminalLineControls> controls = terminal_line_controls(STDOUT_FILENO))
        return status_on_terminal_line(STDOUT_FILENO, std::move(*controls));
    return status_in_text_lines(STDOUT_FILENO);
}

// The answer of --help or --version; when it cannot be written, a line on standard error says
// why and the status is 1.
int answer_on_standard_output(std::string_view answer)
{
    if (write_output(STDOUT_FILENO, answer))
        return exit_code::success;
    // errno is read before write_message is entered, while it still holds the reason of the failed
    // write; a system call in between could replace it.
    write_message(STDERR_FILENO, "standard output: " + file_error_text(errno));
    return exit_code::failure;
}
// The start of an area map for the table of the working directory, on standard output.
int answer_areas_template()
{
    BoundTable table;
    // A table that cannot be loaded ends the answer before anything goes to standard output, so a
    // map file made by redirection gets no half-written template.
    if (FatalError error = load_table(table_dos_name, table); error != FatalError::none) {
        write_message(STDERR_FILENO, fatal_error_line(error));
        return exit_code::failure;
    }
    std::vector<ListedFile> records = listed_files(table);
    return answer_on_standard_output(area_map_template(table_areas(records)));
}
} // namespace

int main(int argument_count, char** arguments)
{
    // On POSIX a newly opened file gets the lowest free descriptor. With 0, 1 or 2 closed, a file
    // opened later could take that number and receive text meant for the terminal, so this comes
    // first.
    open_closed_standard_descriptors();
    // pruneway hands its screen to the finder it starts, and has checked the exports against
    // the listings that it read.
    TextScreen* shared_screen = attach_inherited_screen();
    CommandLine command_line = read_command_line(
        argument_count, arguments,
        shared_screen != nullptr ? ListingFilesCheck::by_front_end : ListingFilesCheck::here);
    // Tested before the request, so that a faulty command line is never acted on, even when it
    // also names a request. Both texts go to standard error and leave standard output empty.
    if (!command_line.usage_problem.empty()) {
        write_message(STDERR_FILENO, command_line.usage_problem);
        write_output(STDERR_FILENO, usage_text);
        return exit_code::usage_error;
    }
    if (command_line.request == PairscanRequest::help)
        return answer_on_standard_output(help_text());
    if (command_line.request == PairscanRequest::version)
        return answer_on_standard_output("pairscan " + std::string(project_version) + "\n");
    if (command_line.request == PairscanRequest::areas_template)
        return answer_areas_template();
    // The requests up to here return before a display is chosen or the interruption guard is set
    // up; only a report run needs those.
    if (command_line.request == PairscanRequest::upload_check)
        return run_upload_check(command_line.check, command_line.area_map);
    report_oversized_writes_as_errors();
    StatusDisplay display = choose_status_display(shared_screen);
    // The guard is given the display, so the display has to be chosen first. It is a local of main
    // and stays alive through the whole run.
    guard_against_interruption(display);
    // The exports are moved out, as is the area map below, so neither may be read from
    // command_line afterwards. The command tail is left in place for the final call.
    DupeFinderSetup setup{todays_date(), free_space_bytes, std::move(command_line.exports)};
    setup.area_map = std::move(command_line.area_map);
    // The program's own name is included: pairscan PW7 --keep=largest is stored as three strings.
    setup.command_line.assign(arguments, arguments + argument_count);
    if (display.output == StatusOutput::screen_cells)
        setup.finished_exports = FinishedExports::named;
    return run_dupe_finder(command_line.command_tail, display, setup);
}
