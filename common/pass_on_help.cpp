/*
 * Turns the table of pass-on options into the option lines of two help texts. Both public
 * functions walk the table in order, make a usage and a help string for each line, and hand them
 * to help_entry, which aligns and wraps them. The finder's text goes over the table twice, first
 * to measure its column from the widest usage. The batch text has a fixed column and joins an
 * entry without batch help to the line before it.
 */
#include "common/pass_on_help.h"

#include "common/pass_on_options.h"

#include <algorithm>

namespace {
constexpr std::size_t line_width = 80;
constexpr std::string_view option_indent = "  ";
// The blanks at least between an option and its help.
constexpr std::size_t help_gap = 2;
// Where the help of pruneway's options stands, and where its lines after the first begin.
constexpr std::size_t batch_help_column = 20;

// The option with its usage, its help from the column on (or after the gap when the usage
// reaches past it), and the help's later lines indented to the column.
std::string help_entry(std::string_view usage, std::string_view help, std::size_t column)
{
    std::string text = std::string(option_indent) + std::string(usage);
    // With a column of 20, a text of 12 characters gets 8 blanks. One of 19 gets the gap of 2, so
    // its first help line starts at 21 while the later ones still start at 20.
    text.append(std::max(column, text.size() + help_gap) - text.size(), ' ');
    std::size_t line_start = 0;
    bool line_has_help = false;
    for (std::size_t start = 0; start < help.size();) {
        // After the last word find gives npos; cut to the size, it puts start past the end and
        // stops the loop.
        std::size_t end = std::min(help.find(' ', start), help.size());
        std::string_view word = help.substr(start, end - start);
        // The 1 counts the blank before the word, so a line may fill all 80 columns. The first
        // word stays beside the usage however long it is, and no word is ever split.
        if (line_has_help && text.size() - line_start + 1 + word.size() > line_width) {
            text += '\n';
            line_start = text.size();
            text.append(column, ' ');
        } else if (line_has_help) {
            text += ' ';
        }
        text += word;
        line_has_help = true;
        start = end + 1;
    }
    return text + '\n';
}

std::string finder_usage(const PassOnOption& option)
{
    return std::string(option.name) + "=" + std::string(option.value_name);
}

std::string finder_help(const PassOnOption& option)
{
    std::string help(option.finder_help);
    if (!option.words.empty())
        help += " " + choice_text(option.words, option.default_word, " (the default)");
    return help;
}

std::string batch_usage(const PassOnOption& option)
{
    if (option.words.empty())
        return finder_usage(option);
    std::string usage = std::string(option.name) + "=";
    for (std::size_t index = 0; index < option.words.size(); ++index)
        usage += (index > 0 ? "|" : "") + std::string(option.words[index]);
    return usage;
}

std::string batch_help(const PassOnOption& option)
{
    std::string help(option.batch_help);
    if (!option.default_word.empty())
        help += " [" + std::string(option.default_word) + "]";
    return help;
}
} // namespace

std::string finder_help_lines()
{
    std::span<const PassOnOption> options = pass_on_options();
    std::size_t column = 0;
    for (const PassOnOption& option : options)
        column = std::max(column, option_indent.size() + finder_usage(option).size() + help_gap);
    std::string text;
    for (const PassOnOption& option : options)
        text += help_entry(finder_usage(option), finder_help(option), column);
    return text;
}

std::string batch_help_lines()
{
    std::span<const PassOnOption> options = pass_on_options();
    std::string text;
    for (std::size_t first = 0; first < options.size();) {
        std::string usage = batch_usage(options[first]);
        std::size_t next = first + 1;
        // The first entry of a line supplies its help and default; those that follow with empty
        // batch help add only their usage.
        for (; next < options.size() && options[next].batch_help.empty(); ++next)
            usage += ", " + batch_usage(options[next]);
        text += help_entry(usage, batch_help(options[first]), batch_help_column);
        first = next;
    }
    return text;
}
