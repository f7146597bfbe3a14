#include "dupefinder/suspect_scan.h"

namespace {
std::string_view without_trailing_blanks(std::string_view name)
{
    std::size_t last = name.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : name.substr(0, last + 1);
}

// The scan's view of the names: the previous one and the key taken from it.
struct Neighbours {
    MatchMode match_mode;
    std::string_view previous_name;
    std::string_view key;
};

void take_as_previous(Neighbours& neighbours, std::string_view name)
{
    neighbours.previous_name = name;
    neighbours.key = match_key(neighbours.match_mode, name);
}

// The group steps: the cursor starts on the group's second member and ends on the first
// record after the group, or past the last record.
void report_group(TableCursor& cursor, Neighbours& neighbours, SuspectReport& report,
                  StatusDisplay& display, std::int32_t& group_count)
{
    ++group_count;
    bool first_member = true;
    std::string_view current = current_name(cursor);
    do {
        MemberValues values = current_member_values(cursor);
        if (first_member) {
            move_back(cursor);
            write_suspect_line(report, neighbours.previous_name, current_member_values(cursor));
            move_forward(cursor);
            first_member = false;
        }
        write_suspect_line(report, current, values);
        show_suspect_name(display, current);
        take_as_previous(neighbours, current);
        move_forward(cursor);
        if (at_end(cursor))
            break;
        current = current_name(cursor);
    } while (name_matches(neighbours.match_mode, neighbours.key, current));
    if (!at_end(cursor))
        take_as_previous(neighbours, current);
    write_separator(report);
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
                       StatusDisplay& display, std::int32_t& group_count)
{
    Neighbours neighbours{match_mode, {}, {}};
    take_as_previous(neighbours, current_name(cursor));
    while (!at_end(cursor) && !report.write_failed) {
        move_forward(cursor);
        std::string_view current = current_name(cursor);
        if (!at_end(cursor) && name_matches(match_mode, neighbours.key, current))
            report_group(cursor, neighbours, report, display, group_count);
        else
            take_as_previous(neighbours, current);
    }
}
