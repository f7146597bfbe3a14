/*
 * Turns the values of the batch options into BatchOptions, judges them together, and derives from
 * them what a run converts. The calls build on each other: take_batch_option fills the options one
 * value at a time, batch_options_problem compares the filled options with the list of those that
 * were given, and batch_run_options works out the listings. A problem travels as a string, empty
 * when there is none, and the first one found ends a check. The table behind batch_option_names
 * serves the lookups and the messages, and its order decides which of several misplaced options is
 * named.
 */
#include "frontend/driver/batch_options.h"

#include "common/export_targets.h"
#include "filebase/area_map.h"
#include "frontend/listings/listing_reader.h"

#include <algorithm>
#include <charconv>

namespace {

// Holds one entry for each BatchOption except pass_on. option_text(BatchOption) looks an option up
// here and expects to find it. A new option of pruneway's own needs an entry here, a case in
// take_batch_option, and a place in the lists below when it has no use in some runs.
constexpr BatchOptionName own_option_names[] = {
    {BatchOption::naming, "naming", true},
    {BatchOption::start, "start", true},
    {BatchOption::end, "end", true},
    {BatchOption::listing, "listing", true},
    {BatchOption::header, "header", true},
    {BatchOption::format, "format", true},
    {BatchOption::delete_listings, "delete", false},
    {BatchOption::no_finder, "no-finder", false},
    {BatchOption::dupes_status, "dupes-status", false},
    {BatchOption::match, "match", true},
    {BatchOption::codes, "codes", true},
};

// The options that only a conversion uses, and those that only the dupe finder uses.
constexpr BatchOption conversion_options[] = {BatchOption::end, BatchOption::header,
                                              BatchOption::format, BatchOption::delete_listings,
                                              BatchOption::no_finder};
// The options that name the listings of the listing directory, which an area map names instead.
constexpr BatchOption listing_directory_options[] = {BatchOption::naming, BatchOption::start,
                                                     BatchOption::end, BatchOption::listing};
constexpr BatchOption finder_options[] = {BatchOption::dupes_status, BatchOption::match,
                                          BatchOption::codes, BatchOption::pass_on};

std::vector<BatchOptionName> every_option_name()
{
    std::vector<BatchOptionName> names(std::begin(own_option_names), std::end(own_option_names));
    // Each entry keeps the address of its pass-on option, so what pass_on_options() returns has to
    // outlive the table.
    for (const PassOnOption& option : pass_on_options())
        names.push_back({BatchOption::pass_on, option.name.substr(2), true, &option});
    return names;
}

// "--naming=x": the option as given, for the problem it has.
std::string given_as(BatchOption option, std::string_view value)
{
    return option_text(option) + "=" + std::string(value);
}

std::string unknown_word(std::string_view what, BatchOption option, std::string_view value,
                         std::string_view choice)
{
    return "unknown " + std::string(what) + " '" + std::string(value) +
           "': " + option_text(option) + "=" + std::string(choice);
}

// The decimal digits' value when it lies from lowest to highest.
std::optional<int> number_in_range(std::string_view digits, int lowest, int highest)
{
    int number = 0;
    // from_chars stops at the first character that is no digit and reports a number too large for
    // int as an error, so "12x" fails on the end pointer and a very long number on the error code.
    // Leading zeros pass: "007" is 7.
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars would take a minus sign, and "-0" would then count as 0 where 0 is allowed. The
    // test for an empty value comes first because front() needs a character.
    bool all_digits = !digits.empty() && digits.front() != '-' && digits.front() != '+';
    if (!all_digits || error != std::errc{} || end != digits.data() + digits.size() ||
        number < lowest || number > highest)
        return std::nullopt;
    return number;
}

std::string range_text(int lowest, int highest)
{
    return "a number from " + std::to_string(lowest) + " to " + std::to_string(highest);
}

// Sets the number when the value is one from lowest to highest.
std::string take_range_number(int& number, BatchOption option, std::string_view value, int lowest,
                              int highest)
{
    std::optional<int> taken = number_in_range(value, lowest, highest);
    if (!taken)
        return given_as(option, value) + " is not " + range_text(lowest, highest);
    // Written only after the value has passed, so a refused one leaves the earlier number or the
    // default standing.
    number = *taken;
    return {};
}

// A choice of an option that names it by a word.
template <typename Choice> struct ChoiceWord {
    std::string_view word;
    Choice choice;
};

constexpr ChoiceWord<NamingMode> naming_words[] = {{"dirxx", NamingMode::dir_numbers},
                                                   {"names", NamingMode::names},
                                                   {"one-file", NamingMode::one_file}};
constexpr ChoiceWord<MatchMode> match_words[] = {{"full", MatchMode::full_name},
                                                 {"short", MatchMode::short_name}};
constexpr ChoiceWord<PrinterCodeSet> codes_words[] = {{"none", PrinterCodeSet::none},
                                                      {"epson", PrinterCodeSet::epson},
                                                      {"laserjet", PrinterCodeSet::laserjet}};

// The words as a choice in a message: "full or short", "none, epson or laserjet".
template <typename Choice, std::size_t count>
std::string choice_text(const ChoiceWord<Choice> (&words)[count])
{
    std::string text;
    for (std::size_t index = 0; index < count; ++index) {
        // The separator goes before each word but the first: of three words, index 1 gets a comma
        // and index 2, the last, gets " or ". Of two, index 1 is already the last.
        if (index > 0)
            text += index + 1 == count ? " or " : ", ";
        text += words[index].word;
    }
    return text;
}

// Sets the choice that the value names; the problem when it names none.
template <typename Choice, std::size_t count>
std::string take_choice(Choice& choice, const ChoiceWord<Choice> (&words)[count],
                        std::string_view what, BatchOption option, std::string_view value)
{
    for (const ChoiceWord<Choice>& entry : words)
        if (entry.word == value) {
            choice = entry.choice;
            return {};
        }
    return unknown_word(what, option, value, choice_text(words));
}

std::string take_listing_name(BatchOptions& options, std::string_view value)
{
    if (value.empty())
        return "--listing needs a file name: --listing=NAME";
    if (value.find('/') != std::string_view::npos)
        return given_as(BatchOption::listing, value) +
               " is not a name of the listing directory: give it without a path";
    if (value.size() > default_listing_file_name.size())
        return given_as(BatchOption::listing, value) + " is longer than " +
               std::to_string(default_listing_file_name.size()) + " characters";
    options.listing_name = value;
    return {};
}

// The custom layout FIRST,NAMELINE,NAMECOL,NUMCOL, each number in the range of its question.
std::string take_custom_layout(BatchOptions& options, std::string_view value)
{
    std::vector<std::string_view> parts;
    std::size_t part_start = 0;
    // Cuts the value at its commas: "15,3,20,0" becomes 15, 3, 20 and 0. After the last comma
    // part_start points at the remainder, which the push after the loop takes. Empty pieces are
    // kept, so "15,,20,0" still has four parts and is refused below, as number_in_range takes no
    // empty text.
    for (std::size_t comma; (comma = value.find(',', part_start)) != std::string_view::npos;
         part_start = comma + 1)
        parts.push_back(value.substr(part_start, comma - part_start));
    parts.push_back(value.substr(part_start));
    if (parts.size() != 4)
        return unknown_word("header", BatchOption::header, value,
                            "h, w or FIRST,NAMELINE,NAMECOL,NUMCOL");
    std::string given = given_as(BatchOption::header, value) + ": the ";
    std::optional<int> first =
        number_in_range(parts[0], lowest_first_entry_line, highest_first_entry_line);
    if (!first)
        return given + "first entry line is " +
               range_text(lowest_first_entry_line, highest_first_entry_line);
    // The name line must lie above the first entry line, so that number has to be known before
    // this one is judged: with a first entry line of 15 the name line may be 1 to 14.
    std::optional<int> name_line = number_in_range(parts[1], 1, *first - 1);
    if (!name_line)
        return given + "name line is " + range_text(1, *first - 1);
    std::optional<int> name_column = number_in_range(parts[2], 1, highest_header_column);
    if (!name_column)
        return given + "name column is " + range_text(1, highest_header_column);
    std::optional<int> number_column = number_in_range(parts[3], 0, highest_header_column);
    if (!number_column)
        return given + "number column is " + range_text(0, highest_header_column);
    // Set as a whole after all four numbers have passed, so a bad value leaves no half-changed
    // layout. The casts rely on the highest line and column fitting into 16 bits.
    options.header_layout = {
        static_cast<std::int16_t>(*first), static_cast<std::int16_t>(*name_line),
        static_cast<std::int16_t>(*name_column), static_cast<std::int16_t>(*number_column)};
    return {};
}

std::string take_header(BatchOptions& options, std::string_view value)
{
    if (value == "h" || value == "H") {
        options.header_layout = channel1_layout;
        return {};
    }
    if (value == "w" || value == "W") {
        options.header_layout = wolkin_layout;
        return {};
    }
    return take_custom_layout(options, value);
}

// Sets the layout of the area map's listings that the value names, or none for auto.
std::string take_layout(BatchOptions& options, std::string_view value)
{
    std::optional<LayoutChoice> choice = layout_choice_named(value);
    if (!choice) {
        std::vector<std::string_view> names;
        for (const LayoutChoice& each : layout_choices)
            names.push_back(each.name);
        // The leading :: is needed: the choice_text template above, which fits only arrays of
        // ChoiceWord, would otherwise hide the function outside this namespace that takes a list
        // of names.
        return unknown_word("layout", BatchOption::format, value, ::choice_text(names));
    }
    options.listing_layout = choice->layout;
    return {};
}

bool was_given(const std::vector<BatchOptionName>& given, BatchOption option)
{
    return std::any_of(given.begin(), given.end(),
                       [&](const BatchOptionName& name) { return name.option == option; });
}

// The first option, in the order of --help, that was given and is one of the options.
std::optional<BatchOptionName> first_given(const std::vector<BatchOptionName>& given,
                                           std::span<const BatchOption> options)
{
    // Walks the table and not the command line, so the message does not depend on the order typed:
    // --codes before --match beside --no-finder still names --match. The given options are
    // compared by name, because all those passed on to the dupe finder share one enumerator.
    for (const BatchOptionName& name : batch_option_names())
        if (std::find(options.begin(), options.end(), name.option) != options.end() &&
            std::any_of(given.begin(), given.end(),
                        [&](const BatchOptionName& taken) { return taken.name == name.name; }))
            return name;
    return std::nullopt;
}

// An option that has no use beside the area map, or that needs it. With --start=0 the map is
// only passed on to the dupe finder, which the other checks judge.
std::string area_listings_problem(const BatchOptions& options,
                                  const std::vector<BatchOptionName>& given)
{
    if (options.exports.area_map.empty()) {
        if (was_given(given, BatchOption::format))
            return "--format needs the area map: --areas=FILE";
        return {};
    }
    if (runs_finder_alone(options))
        return {};
    // Judged by what was given and not by its value, so even --start=1, the default, is refused
    // here.
    if (std::optional<BatchOptionName> option = first_given(given, listing_directory_options))
        return option_text(*option) + " has no use with --areas, whose map names the listings";
    if (was_given(given, BatchOption::delete_listings))
        return "--delete has no use with --areas: the map's listings are the board's own "
               "description files, never deleted";
    return {};
}

// An option that has no use beside the mode or the other options chosen, or a range that ends
// below its start.
std::string combination_problem(const BatchOptions& options,
                                const std::vector<BatchOptionName>& given)
{
    // These checks come before those of --start=0 because runs_finder_alone holds only in the
    // dirxx mode: --naming=names --start=0 is refused here, for its --start.
    bool dir_numbers = options.naming_mode == NamingMode::dir_numbers;
    for (BatchOption option : {BatchOption::start, BatchOption::end})
        if (!dir_numbers && was_given(given, option))
            return option_text(option) + " is an option of --naming=dirxx";
    if (options.naming_mode != NamingMode::one_file && was_given(given, BatchOption::listing))
        return "--listing is an option of --naming=one-file";
    if (std::optional<BatchOptionName> option = first_given(given, conversion_options);
        option && runs_finder_alone(options))
        return option_text(*option) +
               " has no use with --start=0, which runs the dupe finder alone";
    // An area map that names the listings has its use without the dupe finder too.
    std::vector<BatchOptionName> finder_given = given;
    // The copy loses the pass-on options whose value is a file to read, so that the map may stand
    // beside --no-finder; the rest, and --match or --codes, are still refused there. pass_on is
    // null for pruneway's own options, so it is tested first.
    if (reads_area_listings(options))
        std::erase_if(finder_given, [](const BatchOptionName& name) {
            return name.pass_on != nullptr && name.pass_on->value_kind == ValueKind::read_file;
        });
    if (std::optional<BatchOptionName> option = first_given(finder_given, finder_options);
        option && options.finder_use == FinderUse::leave_out)
        return option_text(*option) + " has no use with --no-finder";
    // Equal numbers are allowed and mean one listing. Without --end there is nothing to compare
    // until batch_run_options looks at the directory.
    if (options.end && *options.end < options.start)
        return "--end=" + std::to_string(*options.end) +
               " lies below --start=" + std::to_string(options.start);
    return {};
}

// The end counts only for numbered listings, where the range includes it: a start of 3 and an end
// of 5 give three names.
std::vector<std::string> listing_list_of(const BatchOptions& options, int end)
{
    std::vector<std::string> listings;
    switch (options.naming_mode) {
    case NamingMode::dir_numbers:
        for (int number = options.start; number <= end; ++number)
            listings.push_back(dir_listing_name(number));
        break;
    case NamingMode::one_file:
        listings.push_back(options.listing_name);
        break;
    case NamingMode::names:
        listings = scan_names_mode_listings();
        break;
    }
    return listings;
}

// The run options of a run that reads the area map's listings: its areas, and their listings
// as the listing list, which no export may replace.
BatchRunOptions area_run_options(const BatchOptions& options)
{
    BatchRunOptions result;
    AreaMapReading reading = read_area_map(options.exports.area_map, ".");
    if (!reading.problem.empty()) {
        result.usage_problem = reading.problem;
        return result;
    }
    // The areas and the listing list have the same length and order, one listing for each area.
    // --delete is not carried over, since area_listings_problem refuses it beside a map that names
    // the listings.
    result.areas = batch_areas(reading.map);
    result.run.header_layout = options.header_layout;
    for (const BatchArea& area : result.areas)
        result.run.listing_list.push_back(area.listing.path);
    result.usage_problem =
        export_over_listing_problem(options.exports.files, result.run.listing_list);
    return result;
}

} // namespace

std::span<const BatchOptionName> batch_option_names()
{
    // Built on the first call and not changed after it, so the spans handed out stay usable and an
    // option keeps its index. The command line's option codes are made from that index.
    static const std::vector<BatchOptionName> names = every_option_name();
    return names;
}

std::string option_text(const BatchOptionName& name)
{
    return "--" + std::string(name.name);
}

// For pruneway's own options only: the result of find_if is dereferenced unchecked, and pass_on
// has no entry in the table searched. An option passed on to the finder is written with the
// overload that takes its BatchOptionName.
std::string option_text(BatchOption option)
{
    return option_text(
        *std::find_if(std::begin(own_option_names), std::end(own_option_names),
                      [&](const BatchOptionName& name) { return name.option == option; }));
}

// Judges this one value alone; how it fits the others is left to batch_options_problem, so the
// options can come in any order. When one of pruneway's own options is given twice, the later
// value stays.
std::string take_batch_option(BatchOptions& options, const BatchOptionName& name,
                              std::string_view value)
{
    int end = 0;
    std::string problem;
    BatchOption option = name.option;
    switch (option) {
    case BatchOption::naming:
        return take_choice(options.naming_mode, naming_words, "naming", option, value);
    case BatchOption::start:
        return take_range_number(options.start, option, value, 0, highest_start);
    case BatchOption::end:
        // Goes through a local int because options.end is optional. An unset end is what makes
        // batch_run_options look for the highest number present.
        problem = take_range_number(end, option, value, 1, highest_end);
        if (problem.empty())
            options.end = end;
        return problem;
    case BatchOption::listing:
        return take_listing_name(options, value);
    case BatchOption::header:
        return take_header(options, value);
    case BatchOption::format:
        return take_layout(options, value);
    case BatchOption::delete_listings:
        options.delete_listings = DeleteListings::yes;
        return {};
    case BatchOption::no_finder:
        options.finder_use = FinderUse::leave_out;
        return {};
    case BatchOption::dupes_status:
        options.dupes_status = DupesStatus::own_status;
        return {};
    case BatchOption::match:
        return take_choice(options.finder_choice.match_mode, match_words, "match", option, value);
    case BatchOption::codes:
        return take_choice(options.finder_choice.printer_codes, codes_words, "codes", option,
                           value);
    case BatchOption::pass_on:
        return take_pass_on_option(*name.pass_on, value, options.exports);
    }
    return {};
}

std::string batch_options_problem(const BatchOptions& options,
                                  const std::vector<BatchOptionName>& given)
{
    // The checks on how the options combine come first and the map is read last, so a plain misuse
    // is reported without opening the map.
    if (std::string problem = area_listings_problem(options, given); !problem.empty())
        return problem;
    if (std::string problem = combination_problem(options, given); !problem.empty())
        return problem;
    if (std::string problem = disk_check_problem(options.exports); !problem.empty())
        return problem;
    if (std::string problem = export_files_problem(options.exports.files); !problem.empty())
        return problem;
    if (std::string problem =
            export_over_area_map_problem(options.exports.files, options.exports.area_map);
        !problem.empty())
        return problem;
    if (options.exports.area_map.empty())
        return {};
    // The map is read with --start=0 as well, when only the dupe finder uses it. For a run that
    // converts the map's listings, area_run_options reads it once more and looks for a problem
    // again.
    AreaMapReading reading = read_area_map(options.exports.area_map, ".");
    if (!reading.problem.empty())
        return reading.problem;
    return unmapped_protected_area_problem(reading.map, options.exports.area_map,
                                           options.exports.protected_areas);
}

bool runs_finder_alone(const BatchOptions& options)
{
    return options.naming_mode == NamingMode::dir_numbers && options.start == 0;
}

bool reads_area_listings(const BatchOptions& options)
{
    return !options.exports.area_map.empty() && !runs_finder_alone(options);
}

BatchRunOptions batch_run_options(const BatchOptions& options)
{
    BatchRunOptions result;
    if (runs_finder_alone(options)) {
        // Nothing will be converted, so there is no listing list to compare the exports with; run
        // and areas stay at their defaults.
        result.usage_problem = export_over_listing_files_problem(options.exports.files);
        return result;
    }
    if (reads_area_listings(options))
        return area_run_options(options);
    // The 0 never bounds a range: numbered listings without --end get the highest number below,
    // and the other modes do not use the end.
    int end = options.end.value_or(0);
    if (options.naming_mode == NamingMode::dir_numbers && !options.end) {
        end = highest_dir_listing_number();
        // With a start of 5 and dir3 as the highest listing the range would be empty, so the run
        // is refused here instead of converting nothing.
        if (end < options.start) {
            result.usage_problem = "no DIRxx listing from dir" + std::to_string(options.start) +
                                   " up in the working directory: give --end=N";
            return result;
        }
    }
    RunOptions& run = result.run;
    run.naming_mode = options.naming_mode;
    run.listing_list = listing_list_of(options, end);
    run.first_directory_number = static_cast<std::int16_t>(
        options.naming_mode == NamingMode::dir_numbers ? options.start : 1);
    run.header_layout = options.header_layout;
    run.delete_listings = options.delete_listings;
    // Needs the finished listing list, because the exports are compared with the names that this
    // run will read. The run options are filled in even when this finds a problem, so a caller has
    // to look at usage_problem first.
    result.usage_problem = export_over_listing_problem(options.exports.files, run.listing_list);
    return result;
}
