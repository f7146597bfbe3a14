/*
 * Finds the runs of matching names in one range of the name order and makes their report lines.
 * scan_stretch works in two passes: find_members walks the index alone and notes the members, then
 * make_lines reads the records of just those members from the table. The neighbours right outside
 * the range are compared too, so stretches scanned apart agree on where a group opens and closes.
 */
#include "dupefinder/suspect_stretch.h"

#include "common/table_layout.h"
#include "dupefinder/suspect_report.h"

#include <algorithm>

namespace {
// True when the record after the cursor's matches it; false on the last record.
bool next_matches(const TableCursor& cursor, MatchMode match_mode)
{
    std::optional<std::string_view> next = name_ahead(cursor, 1);
    return next && name_matches(match_mode, match_key(match_mode, current_name(cursor)), *next);
}

// The stretch's members, found by their names alone.
void find_members(TableCursor cursor, MatchMode match_mode, std::size_t first, std::size_t end,
                  std::vector<StretchSuspect>& suspects)
{
    // One step back settles whether the first record continues a group: for first 4096 the cursor
    // starts at 4095 and compares it with 4096. For first 0 the loop does not run and the flag
    // stays false, as nothing comes before.
    bool matches_previous = false;
    for (go_to_position(cursor, first - std::min(first, stretch_look_behind));
         cursor.position < first; move_forward(cursor))
        matches_previous = next_matches(cursor, match_mode);
    for (go_to_position(cursor, first); cursor.position < end && !at_end(cursor);
         move_forward(cursor)) {
        // On the stretch's last record this reads the entry at end, which belongs to the next
        // stretch, so a group that runs on is not closed here.
        bool matches_next = next_matches(cursor, match_mode);
        if (matches_previous || matches_next) {
            StretchSuspect& suspect = suspects.emplace_back();
            suspect.record_number = current_record_number(cursor);
            std::string_view name = current_name(cursor);
            std::copy(name.begin(), name.end(), suspect.name.begin());
            suspect.opens_group = !matches_previous;
            suspect.closes_group = !matches_next;
        }
        matches_previous = matches_next;
    }
}

// How many members ahead of the line being made their records are asked for: enough to
// cover the memory's delay.
constexpr std::size_t members_fetched_ahead = 16;

// Every member's line, and a separator behind each group's last.
void make_lines(const BoundTable& table, SuspectStretch& stretch)
{
    std::vector<StretchSuspect>& suspects = stretch.suspects;
    for (std::size_t member = 0; member < std::min(members_fetched_ahead, suspects.size());
         ++member)
        fetch_record(table, suspects[member].record_number);
    for (std::size_t member = 0; member < suspects.size(); ++member) {
        if (member + members_fetched_ahead < suspects.size())
            fetch_record(table, suspects[member + members_fetched_ahead].record_number);
        StretchSuspect& suspect = suspects[member];
        // Taken before the line is appended, so that it marks the line end in front of it.
        suspect.line_start = static_cast<std::uint32_t>(stretch.lines.size());
        append_suspect_line(stretch.lines, {suspect.name.data(), suspect.name.size()},
                            record_member_values(table, suspect.record_number));
        if (suspect.closes_group)
            append_separator(stretch.lines);
    }
}
} // namespace

std::string_view match_key(MatchMode match_mode, std::string_view previous_name)
{
    if (match_mode == MatchMode::full_name)
        return previous_name;
    // Trailing blanks count as significant, leading ones do not: "README  " has 8 and gives the
    // key "README", while "  ABCDEF" has 6 and gives "  AB".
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
    // A prefix test, so it matters which name came first: the key "README" of the previous name
    // accepts "README12".
    return current_name.starts_with(key);
}

SuspectStretch stretch_of_at_most(std::size_t records)
{
    // A line end and the longest line, and a line end and the separator.
    constexpr std::size_t most_bytes_a_record =
        2 + report_line_bytes + 2 + report_separator_line.size();
    SuspectStretch stretch;
    // Each record takes at most 2 + 100 + 2 + 13 = 117 bytes, so 4096 records reserve 479,232.
    stretch.lines.reserve(records * most_bytes_a_record);
    stretch.suspects.reserve(records);
    return stretch;
}

void scan_stretch(TableCursor cursor, MatchMode match_mode, std::size_t first, std::size_t end,
                  SuspectStretch& stretch)
{
    // Clearing keeps the reserved storage for the next stretch.
    stretch.lines.clear();
    stretch.suspects.clear();
    find_members(cursor, match_mode, first, end, stretch.suspects);
    make_lines(*cursor.table, stretch);
}
