#include "frontend/driver/dupe_finder_handoff.h"

#include "frontend/run_error.h"
#include "platform/files.h"

#include <charconv>
#include <string>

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

// The stored copy's read-only mark, which is then cleared.
ReadOnlyMark clear_read_only_mark(std::string_view name)
{
    std::optional<std::uint8_t> attributes = read_attributes(name);
    require_file_operation(attributes.has_value(), name);
    if ((*attributes & read_only_attribute) == 0)
        return ReadOnlyMark::absent;
    require_file_operation(set_attributes(name, 0), name);
    return ReadOnlyMark::present;
}

// Brings the finder to its runnable name; a runnable copy wins over a stored one.
void make_runnable(FinderCopies copies)
{
    if (copies == FinderCopies::both)
        require_file_operation(delete_file(stored_finder_name), stored_finder_name);
    else if (copies == FinderCopies::stored_only)
        require_file_operation(rename_file(stored_finder_name, runnable_finder_name),
                               stored_finder_name);
}

// The finder's read-only mark is never set or cleared through a symbolic link.
std::optional<std::string_view> linked_finder_name()
{
    for (std::string_view name : {stored_finder_name, runnable_finder_name})
        if (is_symbolic_link(name))
            return name;
    return std::nullopt;
}

void delete_left_over_index()
{
    if (is_present(name_index_file_name))
        require_file_operation(delete_file(name_index_file_name), name_index_file_name);
}

// Stores the finder back, read-only again when it was.
void store_back_runnable_copy(ReadOnlyMark stored_mark)
{
    if (!is_present(runnable_finder_name))
        return;
    require_file_operation(set_attributes(runnable_finder_name, 0), runnable_finder_name);
    require_file_operation(rename_file(runnable_finder_name, stored_finder_name),
                           runnable_finder_name);
    if (stored_mark == ReadOnlyMark::present)
        require_file_operation(set_attributes(stored_finder_name, read_only_attribute),
                               stored_finder_name);
}

FinderRun finder_run_of(const ChildEnd& end)
{
    if (end.interrupting_signal != 0)
        return {FinderOutcome::interrupted, end.interrupting_signal};
    if (end.ending_signal != 0 || end.exit_status != exit_code::success)
        return {FinderOutcome::failed, 0};
    return {FinderOutcome::succeeded, 0};
}

} // namespace

FinderReadiness make_dupe_finder_ready()
{
    if (std::optional<std::string_view> linked_name = linked_finder_name())
        return {std::nullopt, upper_case_name(*linked_name) + " is a symbolic link."};
    FinderCopies copies = finder_copies();
    if (copies == FinderCopies::none)
        return {std::nullopt, "PAIRSCAN.OVL not found."};
    ReadyFinder finder;
    if (copies != FinderCopies::runnable_only)
        finder.stored_mark = clear_read_only_mark(stored_finder_name);
    make_runnable(copies);
    return {finder, {}};
}

bool dupe_finder_stored_here()
{
    return finder_copies() != FinderCopies::none || linked_finder_name().has_value();
}

FinderReadiness installed_dupe_finder()
{
    std::string path = program_beside_this_one(installed_finder_name);
    if (path.empty() || !is_runnable_program(path))
        return {std::nullopt,
                (path.empty() ? std::string(installed_finder_name) : path) + " not found."};
    return {ReadyFinder{ReadOnlyMark::absent, path}, {}};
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
    if (!finder.installed_path.empty())
        return run_program_at_path(finder.installed_path, command_tail_for(choice), screen,
                                   export_arguments);
    return run_child_program(runnable_finder_name, command_tail_for(choice), screen,
                             export_arguments);
}

FinderRun store_back_finder(const ReadyFinder& finder, const ChildEnd& end)
{
    delete_left_over_index();
    if (finder.installed_path.empty())
        store_back_runnable_copy(finder.stored_mark);
    // A finder that cannot be started is stored back first; the operator reads why.
    std::string_view program =
        finder.installed_path.empty() ? stored_finder_name : finder.installed_path;
    if (!end.started && end.interrupting_signal == 0)
        raise_file_error(error_number::file_access_error, program, end.start_error);
    return finder_run_of(end);
}

std::int32_t read_back_group_count(const TextScreen& screen)
{
    std::string text = read_back_status_text(screen);
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return 0;
    // from_chars takes a minus sign but no plus sign.
    if (text[start] == '+' && start + 1 < text.size() && text[start + 1] != '-')
        ++start;
    // A text that is no number, or a number too big for 32 bits, gives 0.
    std::int32_t count = 0;
    std::from_chars(text.data() + start, text.data() + text.size(), count);
    return count;
}

std::string read_back_status_text(const TextScreen& screen)
{
    std::string text;
    for (int column = status_position.column; column <= screen_columns; ++column)
        text.push_back(static_cast<char>(character_at(screen, status_position.row, column)));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}
