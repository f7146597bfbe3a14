#include "frontend/driver/dupe_finder_handoff.h"

#include "common/access_token.h"
#include "frontend/driver/setup_questions.h"
#include "frontend/run_error.h"
#include "frontend/ui/field_editor.h"
#include "frontend/ui/text_window.h"
#include "frontend/ui/work_box.h"
#include "platform/child_program.h"
#include "platform/files.h"

#include <charconv>
#include <string>

namespace {

// The operator has this long to read the last lines before the hand-off goes on.
constexpr double pause_before_handoff_seconds = 2;

// Where the dupe finder leaves its group count, counted from 1.
constexpr int group_count_row = 17, group_count_column = 23;

enum class FinderState { ready, missing };

bool is_present(const char* name)
{
    return find_plain_file(name).has_value();
}

// A file operation on the named file that must succeed.
void require(bool succeeded, const char* name)
{
    if (!succeeded)
        raise_file_error(error_number::file_access_error, name, last_file_error());
}

// True when the stored copy carried the read-only mark, which is then cleared.
bool clear_read_only_mark(const char* name)
{
    std::optional<std::uint8_t> attributes = read_attributes(name);
    require(attributes.has_value(), name);
    bool was_read_only = (*attributes & read_only_attribute) != 0;
    if (was_read_only)
        require(set_attributes(name, 0), name);
    return was_read_only;
}

// Brings the finder to its runnable name; a runnable copy wins over a stored one.
FinderState make_finder_ready(bool runnable_present, bool stored_present)
{
    if (runnable_present && stored_present)
        require(delete_file(stored_finder_name), stored_finder_name);
    else if (stored_present)
        require(rename_file(stored_finder_name, runnable_finder_name), stored_finder_name);
    else if (!runnable_present)
        return FinderState::missing;
    return FinderState::ready;
}

void report_finder_not_prepared(Console& console, std::string_view reason)
{
    print_text(console, reason);
    print_line_break(console);
    print_text(console, "The suspicious file list cannot be prepared.");
    print_line_break(console);
}

// The finder's read-only mark is never set or cleared through a symbolic link.
const char* linked_finder_name()
{
    for (const char* name : {stored_finder_name, runnable_finder_name})
        if (is_symbolic_link(name))
            return name;
    return nullptr;
}

bool operator_wants_run(Console& console)
{
    print_text(console, "Run the DUPE finder now (y/n)? ");
    std::string answer = "Y";
    edit_field(console, "ynNY", answer, 0, 7);
    return answer != "N" && answer != "n";
}

// Runs the finder in the blue box; afterwards the question window is set, so that any
// message goes inside the box.
ChildEnd run_finder(Console& console)
{
    std::string command_tail(access_token);
    ask_finder_options(console, command_tail);
    set_full_screen_window(console);
    draw_work_box(console, BoxColours::blue);
    ChildEnd end = run_child_program(runnable_finder_name, command_tail, console.screen);
    set_question_window(console);
    return end;
}

// Deletes a left-over index and stores the finder back, read-only again when it was.
void tidy_up_after_finder(bool stored_was_read_only)
{
    if (is_present(name_index_file))
        require(delete_file(name_index_file), name_index_file);
    if (!is_present(runnable_finder_name))
        return;
    require(set_attributes(runnable_finder_name, 0), runnable_finder_name);
    require(rename_file(runnable_finder_name, stored_finder_name), runnable_finder_name);
    if (stored_was_read_only)
        require(set_attributes(stored_finder_name, read_only_attribute), stored_finder_name);
}

FinderRun finder_run_of(const ChildEnd& end)
{
    if (end.interrupting_signal != 0)
        return {FinderOutcome::interrupted, end.interrupting_signal};
    if (end.ending_signal != 0 || end.exit_status != 0)
        return {FinderOutcome::failed, 0};
    return {FinderOutcome::succeeded, 0};
}

} // namespace

FinderRun hand_off_to_dupe_finder(Console& console)
{
    wait_seconds(console.clock, pause_before_handoff_seconds);
    print_line_break(console);
    print_line_break(console);
    if (const char* linked_name = linked_finder_name()) {
        report_finder_not_prepared(console, upper_case_name(linked_name) + " is a symbolic link.");
        return {};
    }
    bool runnable_present = is_present(runnable_finder_name);
    bool stored_present = is_present(stored_finder_name);
    bool stored_was_read_only = stored_present && clear_read_only_mark(stored_finder_name);
    if (make_finder_ready(runnable_present, stored_present) == FinderState::missing) {
        report_finder_not_prepared(console, "PAIRSCAN.OVL not found.");
        return {};
    }
    if (!operator_wants_run(console))
        return {};
    ChildEnd end = run_finder(console);
    tidy_up_after_finder(stored_was_read_only);
    // A finder that cannot be started is stored back first; the operator reads why.
    if (!end.started && end.interrupting_signal == 0)
        raise_file_error(error_number::file_access_error, stored_finder_name, end.start_error);
    return finder_run_of(end);
}

std::int32_t read_back_group_count(const TextScreen& screen)
{
    std::string text;
    for (int column = group_count_column; column <= screen_columns; ++column)
        text.push_back(static_cast<char>(character_at(screen, group_count_row, column)));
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
