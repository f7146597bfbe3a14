#include "dupefinder/suspect_scan.h"

namespace {
std::string_view without_trailing_blanks(std::string_view name)
{
    std::size_t last = name.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : name.substr(0, last + 1);
}

// How many records from the cursor's on form a run of matching neighbours: each name matches
// the key taken from the name before it. One when the next name does not match.
std::size_t run_length(const TableCursor& cursor, MatchMode match_mode)
{
    std::size_t length = 1;
    std::string_view previous = current_name(cursor);
    while (std::optional<std::string_view> next = name_ahead(cursor, length)) {
        if (!name_matches(match_mode, match_key(match_mode, previous), *next))
            break;
        previous = *next;
        ++length;
    }
    return length;
}

// Writes the group's members in name order and the separator after them, adds the group to
// the groups and shows each further member's name; the cursor ends on the first record after
// the group.
void report_group(TableCursor& cursor, std::size_t members, SuspectReport& report,
                  DupeGroups& groups, StatusDisplay& display)
{
    for (std::size_t member = 0; member < members; ++member) {
        std::string_view name = current_name(cursor);
        write_suspect_line(report, name, current_member_values(cursor));
        add_group_member(groups, current_record_number(cursor));
        if (member > 0)
            show_suspect_name(display, name);
        move_forward(cursor);
    }
    write_separator(report);
    close_group(groups);
}
} // namespace

std::string_view match_key(MatchMode match_mode, std::string_view previous_name)
{
    if (match_mode == MatchMode::full_name)
        return previous_name;
    std::size_t leading = previous_name.find_first_not_of(" \t");
    std::size_t significant =
        leading == std::string_view::npos ? 0 : previous_name.size() - leading;
    if (significant < 2)
        return previous_name;
    return previous_name.substr(0, significant - 2);
}

bool name_matches(MatchMode match_mode, std::string_view key, std::string_view current_name)
{
    if (match_mode == MatchMode::full_name && current_name.size() == key.size())
        return current_name == key; // so both end in as many blanks
    if (match_mode == MatchMode::full_name)
        return without_trailing_blanks(current_name) == without_trailing_blanks(key);
    return current_name.starts_with(key);
}

void scan_for_suspects(TableCursor& cursor, MatchMode match_mode, SuspectReport& report,
                       DupeGroups& groups, StatusDisplay& display)
{
    while (!at_end(cursor) && !report_failed(report)) {
        std::size_t members = run_length(cursor, match_mode);
        if (members > 1)
            report_group(cursor, members, report, groups, display);
        else
            move_forward(cursor);
    }
}
