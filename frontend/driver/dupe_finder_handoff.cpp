#include "frontend/driver/dupe_finder_handoff.h"

#include "frontend/run_error.h"
#include "platform/files.h"

#include <cerrno>
#include <string>
#include <utility>

namespace {

// Which copies of the finder the working directory holds.
enum class FinderCopies { none, stored_only, runnable_only, both };

bool is_present(std::string_view name)
{
    return find_plain_file(name).has_value();
}

FinderCopies finder_copies()
{
    bool runnable = is_present(runnable_finder_name);
    bool stored = is_present(stored_finder_name);
    if (runnable)
        return stored ? FinderCopies::both : FinderCopies::runnable_only;
    return stored ? FinderCopies::stored_only : FinderCopies::none;
}

// True for the errors by which this user may not change a file of the listing directory: a
// file of another user (EPERM), or a directory that this user may not write (EACCES).
bool is_not_permitted(int error)
{
    return error == EPERM || error == EACCES;
}

// Whether a change of the finder's copy was made; false when this user may not make it. Any
// other failure is the file access error.
bool changed_unless_not_permitted(bool succeeded, std::string_view name)
{
    if (!succeeded && !is_not_permitted(last_file_error()))
        raise_file_error(error_number::file_access_error, name, last_file_error());
    return succeeded;
}

// The line that says what stayed of a copy that this user may not change, and why; taken
// right after the change failed.
std::string unchanged_line(std::string_view name, std::string_view what_stayed)
{
    return upper_case_name(name) + " " + std::string(what_stayed) + ": " +
           file_error_text(last_file_error());
}

constexpr std::string_view mark_unchanged = "mark unchanged";
constexpr std::string_view left_in_place = "left in place";

// The stored copy's read-only mark, which is then cleared; none when this user may not clear
// it.
std::optional<ReadOnlyMark> clear_read_only_mark(std::string_view name)
{
    std::optional<std::uint8_t> attributes = read_attributes(name);
    require_file_operation(attributes.has_value(), name);
    if ((*attributes & read_only_attribute) == 0)
        return ReadOnlyMark::absent;
    if (!changed_unless_not_permitted(set_attributes(name, 0), name))
        return std::nullopt;
    return ReadOnlyMark::present;
}

// Brings the finder to its runnable name, a runnable copy winning over a stored one; false when
// this user may not.
bool make_runnable(FinderCopies copies)
{
    if (copies == FinderCopies::both)
        return changed_unless_not_permitted(delete_file(stored_finder_name), stored_finder_name);
    if (copies == FinderCopies::stored_only)
        return changed_unless_not_permitted(rename_file(stored_finder_name, runnable_finder_name),
                                            stored_finder_name);
    return true;
}

// No finder to run, for the reason given.
FinderReadiness no_finder(std::string reason)
{
    FinderReadiness readiness;
    readiness.missing_reason = std::move(reason);
    return readiness;
}

// The program of this name or path, run as it stands: nothing renamed or marked.
FinderReadiness program_as_it_stands(std::string program)
{
    FinderReadiness readiness;
    readiness.finder = ReadyFinder{ReadOnlyMark::absent, std::move(program), {}};
    return readiness;
}

// A copy that this user may not bring to its runnable name runs under the name it has, the
// runnable one when there is one, and stays as it was.
FinderReadiness run_as_it_stands(FinderCopies copies, std::string line)
{
    std::string_view name =
        copies == FinderCopies::stored_only ? stored_finder_name : runnable_finder_name;
    FinderReadiness readiness =
        program_as_it_stands(find_plain_file(name).value_or(std::string(name)));
    readiness.finder->unchanged_line = std::move(line);
    return readiness;
}

// The working directory's copy under its runnable name, its stored mark noted; or, when this
// user may not change it, as it stands.
FinderReadiness ready_copy_here(FinderCopies copies)
{
    ReadyFinder finder;
    if (copies != FinderCopies::runnable_only) {
        std::optional<ReadOnlyMark> mark = clear_read_only_mark(stored_finder_name);
        if (!mark)
            return run_as_it_stands(copies, unchanged_line(stored_finder_name, mark_unchanged));
        finder.stored_mark = *mark;
    }
    if (!make_runnable(copies)) {
        std::string line = unchanged_line(stored_finder_name, left_in_place);
        if (finder.stored_mark == ReadOnlyMark::present)
            require_file_operation(set_attributes(stored_finder_name, read_only_attribute),
                                   stored_finder_name);
        return run_as_it_stands(copies, std::move(line));
    }
    FinderReadiness readiness;
    readiness.finder = finder;
    return readiness;
}

// The finder's read-only mark is never set or cleared through a symbolic link.
std::optional<std::string_view> linked_finder_name()
{
    for (std::string_view name : {stored_finder_name, runnable_finder_name})
        if (is_symbolic_link(name))
            return name;
    return std::nullopt;
}

FinderReadiness installed_dupe_finder()
{
    std::string path = program_beside_this_one(installed_finder_name);
    if (!path.empty() && is_runnable_program(path))
        return program_as_it_stands(path);
    FinderReadiness missing = no_finder("PAIRSCAN.OVL not found.");
    missing.installed_missing_reason =
        (path.empty() ? std::string(installed_finder_name) : path) + " not found.";
    return missing;
}

void delete_left_over_index()
{
    if (is_present(name_index_file_name))
        require_file_operation(delete_file(name_index_file_name), name_index_file_name);
}

// Stores the finder back, read-only again when it was; the line that says what stayed when
// this user may not.
std::string store_back_runnable_copy(ReadOnlyMark stored_mark)
{
    if (!is_present(runnable_finder_name))
        return {};
    if (!changed_unless_not_permitted(set_attributes(runnable_finder_name, 0),
                                      runnable_finder_name))
        return unchanged_line(runnable_finder_name, mark_unchanged);
    if (!changed_unless_not_permitted(rename_file(runnable_finder_name, stored_finder_name),
                                      runnable_finder_name))
        return unchanged_line(runnable_finder_name, left_in_place);
    if (stored_mark == ReadOnlyMark::present)
        require_file_operation(set_attributes(stored_finder_name, read_only_attribute),
                               stored_finder_name);
    return {};
}

} // namespace

FinderReadiness find_dupe_finder()
{
    if (std::optional<std::string_view> linked_name = linked_finder_name())
        return no_finder(upper_case_name(*linked_name) + " is a symbolic link.");
    FinderCopies copies = finder_copies();
    if (copies == FinderCopies::none)
        return installed_dupe_finder();
    return ready_copy_here(copies);
}

std::string command_tail_for(const FinderChoice& choice)
{
    std::string tail(access_token);
    if (choice.match_mode == MatchMode::short_name)
        tail.push_back(short_name_letter);
    if (choice.printer_codes == PrinterCodeSet::epson)
        tail.push_back(epson_codes_letter);
    else if (choice.printer_codes == PrinterCodeSet::laserjet)
        tail.push_back(laserjet_codes_letter);
    return tail;
}

ChildEnd run_ready_finder(const ReadyFinder& finder, const FinderChoice& choice,
                          const TextScreen& screen,
                          const std::vector<std::string>& export_arguments)
{
    if (!finder.program_as_it_stands.empty())
        return run_program_at_path(finder.program_as_it_stands, command_tail_for(choice), screen,
                                   export_arguments);
    return run_child_program(runnable_finder_name, command_tail_for(choice), screen,
                             export_arguments);
}

FinderVerdict finish_finder_run(const ReadyFinder& finder, const ChildEnd& end,
                                const TextScreen& screen)
{
    delete_left_over_index();
    bool stored_here = finder.program_as_it_stands.empty();
    std::string line =
        stored_here ? store_back_runnable_copy(finder.stored_mark) : finder.unchanged_line;
    FinderVerdict verdict = judge_finder_end(end, screen, std::move(line));
    // A finder that cannot be started is stored back first; the operator reads why.
    std::string_view program = stored_here ? stored_finder_name : finder.program_as_it_stands;
    if (verdict.ending == FinderEnding::could_not_start)
        raise_file_error(error_number::file_access_error, program, end.start_error);
    return verdict;
}
