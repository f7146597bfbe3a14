/*
 * Holds the single table of pass-on options and reads their values into ExportOptions. The table
 * is put together at compile time, the export formats first, and each entry carries the function
 * that takes its value. A caller finds an entry by name and hands it to take_pass_on_option, which
 * notes the value, checks a file's path and calls the entry's function. export_arguments later
 * rebuilds the arguments from those notes, not from the parsed fields.
 */
#include "common/pass_on_options.h"

#include "platform/whole_file.h"

#include <algorithm>
#include <array>

namespace {

// The problem of a file option's value: no file, or a path that ends in a directory's name.
std::string file_problem(const PassOnOption& option, std::string_view path)
{
    std::string name(option.name);
    if (path.empty())
        return name + " needs a file: " + name + "=" + std::string(option.value_name);
    std::string file_name = file_name_of(path);
    if (file_name.empty() || file_name == "." || file_name == "..")
        return name + "=" + std::string(path) + " names a directory, not a file";
    return {};
}

// Sets the file of the option's export format; the format's earlier file gives way.
std::string take_export_file(const PassOnOption& option, std::string_view path,
                             ExportOptions& exports)
{
    // The search finds an entry because only export_option sets this function, with a name from
    // the same table. An option of another name that used it would dereference the end of the
    // table.
    ExportFormat format =
        std::find_if(std::begin(export_formats), std::end(export_formats),
                     [&](const ExportFormatEntry& entry) { return entry.option == option.name; })
            ->format;
    // A format given twice moves to the end: --csv=a, another format, then --csv=b leaves b as the
    // last file. The notes in given still hold both.
    std::erase_if(exports.files, [&](const ExportFile& file) { return file.format == format; });
    exports.files.push_back({format, std::string(path)});
    return {};
}

// Looks the word up among the keep rules; an empty or unknown word leaves the rule in force as it
// was.
std::string take_keep_rule(const PassOnOption& option, std::string_view value,
                           ExportOptions& exports)
{
    std::string choice = std::string(option.name) + "=" + choice_text(option.words);
    if (value.empty())
        return std::string(option.name) + " needs a rule: " + choice;
    std::optional<KeepRule> rule = keep_rule_named(value);
    if (!rule)
        return "unknown keep rule '" + std::string(value) + "': " + choice;
    exports.keep_rule = *rule;
    return {};
}

std::string take_area_map(const PassOnOption&, std::string_view path, ExportOptions& exports)
{
    // The path has passed file_problem, as --areas is a read_file option, so it is not empty here.
    // A later --areas replaces an earlier one.
    exports.area_map = path;
    return {};
}

// Adds the comma-separated area keys to those protected; each is checked against the area map
// once it is read.
std::string take_protected_areas(const PassOnOption& option, std::string_view given,
                                 ExportOptions& exports)
{
    std::string usage = std::string(option.name) + "=KEY[,KEY...]";
    if (given.empty())
        return std::string(option.name) + " needs area keys: " + usage;
    // Each round takes the key before the next comma: "A,B" gives A, then B. For "A," the rest is
    // empty, so the second round refuses it, with A already added. A repeated option adds to the
    // earlier keys, and duplicates stay.
    for (std::string_view keys = given;;) {
        std::size_t comma = keys.find(',');
        std::string_view key = keys.substr(0, comma);
        if (key.empty())
            return std::string(option.name) + "=" + std::string(given) +
                   " holds an empty area key: " + usage;
        exports.protected_areas.emplace_back(key);
        if (comma == std::string_view::npos)
            return {};
        keys.remove_prefix(comma + 1);
    }
}

constexpr std::size_t format_count = std::size(export_formats);
constexpr std::size_t rule_count = std::size(keep_rules);

// The words of --keep: the rules' names, in the order of their table.
constexpr std::array<std::string_view, rule_count> keep_rule_words = [] {
    // An entry's words are a span, which owns nothing, so they need an array that lasts as long as
    // the options table.
    std::array<std::string_view, rule_count> words{};
    for (std::size_t index = 0; index < rule_count; ++index)
        words[index] = keep_rules[index].name;
    return words;
}();

// The options that follow the export formats' in the table, each declared here once: an option
// that pruneway is to pass on as well (an input file, a setting) is one more entry.
constexpr PassOnOption other_options[] = {
    {"--keep", ValueKind::setting, "RULE", keep_rule_words, keep_rule_name(default_keep_rule),
     "the copy of each group marked to keep:", "the copy of each group to keep", take_keep_rule},
    {"--areas",
     ValueKind::read_file,
     "FILE",
     {},
     {},
     "the area map: each area's directory, checked against the table",
     "the area map: its areas' listings converted, the files on disk checked",
     take_area_map},
    {protect_option,
     ValueKind::setting,
     "KEYS",
     {},
     {},
     "the areas whose copies the prune plan never removes: their keys as the area map "
     "writes them, separated by commas (needs --areas)",
     "the areas whose copies the prune plan never removes, as pairscan does",
     take_protected_areas},
};

// The option of an export format.
constexpr PassOnOption export_option(std::size_t index)
{
    const ExportFormatEntry& format = export_formats[index];
    return {format.option, ValueKind::written_file, "FILE",          {}, {},
            format.help,   format.batch_help,       take_export_file};
}

// The formats fill the first format_count places and other_options the rest. The size is the sum
// of both, so a new entry in either needs no change here.
constexpr auto options_table = [] {
    std::array<PassOnOption, format_count + std::size(other_options)> options{};
    for (std::size_t index = 0; index < format_count; ++index)
        options[index] = export_option(index);
    std::copy(std::begin(other_options), std::end(other_options), options.begin() + format_count);
    return options;
}();

bool was_given(const ExportOptions& exports, std::string_view name)
{
    return std::any_of(exports.given.begin(), exports.given.end(),
                       [&](const GivenOption& given) { return given.name == name; });
}

} // namespace

std::span<const PassOnOption> pass_on_options()
{
    // The span views the constant table, so it stays valid for the whole run, as do the pointers
    // from pass_on_option_named.
    return options_table;
}

const PassOnOption* pass_on_option_named(std::string_view name)
{
    auto option = std::find_if(options_table.begin(), options_table.end(),
                               [&](const PassOnOption& entry) { return entry.name == name; });
    return option != options_table.end() ? &*option : nullptr;
}

std::string take_pass_on_option(const PassOnOption& option, std::string_view value,
                                ExportOptions& exports)
{
    // The value is noted before it is checked, so a refused one stands in given too; exports is
    // fit to pass on only when no problem came back.
    exports.given.push_back({option.name, std::string(value)});
    // Settings skip the path check; their own functions refuse an empty value.
    if (option.value_kind != ValueKind::setting)
        if (std::string problem = file_problem(option, value); !problem.empty())
            return problem;
    return option.take(option, value, exports);
}

std::string choice_text(std::span<const std::string_view> words, std::string_view marked_word,
                        std::string_view mark)
{
    std::string text;
    for (std::size_t index = 0; index < words.size(); ++index) {
        if (index > 0)
            text += index + 1 == words.size() ? " or " : ", ";
        text += words[index];
        if (words[index] == marked_word)
            text += mark;
    }
    return text;
}

std::vector<std::string> export_arguments(const ExportOptions& exports)
{
    std::vector<std::string> arguments;
    for (const GivenOption& given : exports.given)
        arguments.push_back(std::string(given.name) + "=" + given.value);
    // Without this return, a run that took no option would still be given --keep at its default.
    if (arguments.empty())
        return arguments;
    // Export formats and file options have no default word, so they are never added. With
    // --csv=a.csv alone, the result is that argument and then --keep at its default.
    for (const PassOnOption& option : options_table)
        if (!option.default_word.empty() && !was_given(exports, option.name))
            arguments.push_back(std::string(option.name) + "=" + std::string(option.default_word));
    return arguments;
}
