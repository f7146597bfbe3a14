/*
 * Turns the end of a finder's process and the screen it left into one verdict. The status position
 * is read as raw characters, once for its leading number and once as UTF-8 text. The process end
 * then picks the ending, and the text decides only when the status is success.
 */
#include "frontend/driver/finder_verdict.h"

#include "common/program_contract.h"
#include "platform/code_page_437.h"

#include <charconv>
#include <utility>

namespace {

// Whether the status position shows the text that the finder leaves only once its report is
// written.
bool shows_count_text(const FinderVerdict& verdict)
{
    // The whole text is rebuilt from the parsed number, so another message that merely begins with
    // a number does not match.
    return verdict.status_text == group_count_text(verdict.group_count);
}

FinderEnding ending_of(const ChildEnd& end, const FinderVerdict& verdict)
{
    // Tested first, so an interruption wins even when the child also ended by a signal.
    if (end.interrupting_signal != 0)
        return FinderEnding::interrupted;
    if (!end.started)
        return FinderEnding::could_not_start;
    if (end.ending_signal != 0)
        return FinderEnding::ended_by_signal;
    if (end.exit_status == exit_code::export_failed)
        return FinderEnding::counted_without_every_export;
    if (end.exit_status != exit_code::success)
        return FinderEnding::failed;
    return shows_count_text(verdict) ? FinderEnding::counted : FinderEnding::refused;
}

} // namespace

FinderVerdict judge_finder_end(const ChildEnd& end, const TextScreen& screen,
                               std::string unchanged_line)
{
    FinderVerdict verdict;
    verdict.group_count = read_back_group_count(screen);
    verdict.status_text = glyphs_in_utf8(read_back_status_text(screen));
    verdict.interrupting_signal = end.interrupting_signal;
    verdict.unchanged_line = std::move(unchanged_line);
    // Must come after group_count and status_text are set, since ending_of compares them.
    verdict.ending = ending_of(end, verdict);
    return verdict;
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
    // Parsing stops at the first character that is no digit: "+12 groups" gives 12.
    std::from_chars(text.data() + start, text.data() + text.size(), count);
    return count;
}

std::string read_back_status_text(const TextScreen& screen)
{
    std::string text;
    for (int column = status_position.column; column <= screen_columns; ++column)
        text.push_back(static_cast<char>(character_at(screen, status_position.row, column)));
    // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}
