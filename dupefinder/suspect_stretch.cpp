#include "dupefinder/suspect_stretch.h"

#include "dupefinder/suspect_report.h"

namespace {
std::string_view without_trailing_blanks(std::string_view name)
{
    std::size_t last = name.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : name.substr(0, last + 1);
}

// True when the record after the cursor's matches it; false on the last record.
bool next_matches(const TableCursor& cursor, MatchMode match_mode)
{
    std::optional<std::string_view> next = name_ahead(cursor, 1);
    return next && name_matches(match_mode, match_key(match_mode, current_name(cursor)), *next);
}

// The cursor's record as a member of a group: its line, and the separator when it closes
// the group.
void add_member(SuspectStretch& stretch, const TableCursor& cursor, bool opens_group,
                bool closes_group)
{
    stretch.suspects.push_back({static_cast<std::uint32_t>(cursor.position),
                                static_cast<std::uint32_t>(stretch.lines.size()), opens_group,
                                closes_group});
    append_suspect_line(stretch.lines, current_name(cursor), current_member_values(cursor));
    if (closes_group)
        append_separator(stretch.lines);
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

void scan_stretch(TableCursor cursor, MatchMode match_mode, std::size_t first, std::size_t end,
                  SuspectStretch& stretch)
{
    stretch.lines.clear();
    stretch.suspects.clear();
    bool matches_previous = false;
    if (first > 0) {
        go_to_position(cursor, first - 1);
        matches_previous = next_matches(cursor, match_mode);
    }
    for (go_to_position(cursor, first); cursor.position < end && !at_end(cursor);
         move_forward(cursor)) {
        bool matches_next = next_matches(cursor, match_mode);
        if (matches_previous || matches_next)
            add_member(stretch, cursor, !matches_previous, !matches_next);
        matches_previous = matches_next;
    }
}
