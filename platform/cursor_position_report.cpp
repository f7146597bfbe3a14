/*
 * Searches raw terminal input for a cursor position answer, trying the strict parser after each
 * introducer until one fits.
 */
#include "platform/cursor_position_report.h"

#include <charconv>

namespace {

// The number at the start of text and what follows it; nothing when no digit stands there.
std::optional<int> leading_number(std::string_view& text)
{
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // A number too large for an int also ends here, with the text left unconsumed.
    if (error != std::errc())
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return number;
}

std::optional<int> row_of_answer(std::string_view answer)
{
    std::optional<int> row = leading_number(answer);
    if (!row || answer.empty() || answer.front() != ';')
        return std::nullopt;
    answer.remove_prefix(1);
    // The column is parsed only to prove the answer complete: "12;4" without its R gives nothing
    // yet.
    if (!leading_number(answer) || answer.empty() || answer.front() != 'R')
        return std::nullopt;
    return row;
}

} // namespace

std::optional<int> cursor_row_from_report(std::string_view received)
{
    constexpr std::string_view introducer = "\x1b[";
    // Other sequences are passed over: in ESC [ A ESC [ 12;40R the first try fails at A, the
    // second gives 12.
    for (std::size_t start = received.find(introducer); start != std::string_view::npos;
         start = received.find(introducer, start + 1))
        if (std::optional<int> row = row_of_answer(received.substr(start + introducer.size())))
            return row;
    return std::nullopt;
}
