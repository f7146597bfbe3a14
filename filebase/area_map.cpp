/*
 * Turns the text of an area map into areas, one per line of tab-separated fields, and stops at the
 * first line that is wrong. Each step reports through a problem string, which the line loop
 * prefixes with the path and line number. Relative paths are resolved against the listing
 * directory as they are read, so later code needs no knowledge of where the map's paths start.
 */
#include "filebase/area_map.h"

#include "common/export_options.h"
#include "filebase/utf8_text.h"
#include "filebase/whole_text.h"
#include "platform/files.h"

#include <algorithm>
#include <charconv>

namespace {
constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";
constexpr std::size_t most_fields = 4;

// There is always at least one field, and empty ones are kept: "5", tab, "games", tab gives three
// fields, the last of them empty.
std::vector<std::string_view> tab_separated_fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (;;) {
        std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

std::string quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// The key of the text, or what is wrong with it.
std::optional<AreaKey> parse_area_key(std::string_view text, std::string& problem)
{
    std::size_t slash = text.find('/');
    std::string_view digits = text.substr(0, slash);
    AreaKey key;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), key.number);
    // from_chars stops at the first character that is no digit, so the end has to be checked too:
    // "12x" would otherwise pass as 12. A number too large for the type sets error, and "-5"
    // parses but fails the range. Leading zeros are accepted, so "007" is 7.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() ||
        key.number < 1 || key.number > highest_area_number) {
        problem = "the area key " + quoted(text) + " does not begin with a number from 1 to 999";
        return std::nullopt;
    }
    if (slash == std::string_view::npos)
        return key;
    // Only the first slash separates: "5/A/B" is area 5 with the name "A/B". "5/" has an empty
    // name, which is not the same as the key "5" without one.
    std::string_view name = text.substr(slash + 1);
    // Characters are counted, not bytes, so accented letters do not shorten the limit. The line
    // has already been checked as UTF-8.
    if (utf8_character_count(name).value_or(0) > area_name_characters) {
        problem = "the area name of the key " + quoted(text) + " is longer than 10 characters";
        return std::nullopt;
    }
    if (name.ends_with(' ')) {
        problem = "the area name of the key " + quoted(text) + " ends with a blank";
        return std::nullopt;
    }
    key.name = std::string(name);
    return key;
}

std::string resolved_path(std::string_view path, const std::string& listing_directory)
{
    std::string resolved =
        path.starts_with('/') ? std::string(path) : listing_directory + "/" + std::string(path);
    // "up/" under "/bbs" becomes "/bbs/up"; the size test keeps the root "/" from becoming empty.
    while (resolved.size() > 1 && resolved.ends_with('/'))
        resolved.pop_back();
    return resolved;
}

// The area of one line that is not passed over, or what is wrong with it.
std::optional<MappedArea>
parse_area_line(std::string_view line, const std::string& listing_directory, std::string& problem)
{
    // A NUL is refused because a path is later handed to the system as a C string, which would end
    // there and name something else.
    if (!utf8_character_count(line) || line.find('\0') != std::string_view::npos) {
        problem = "the line is not UTF-8 text";
        return std::nullopt;
    }
    std::vector<std::string_view> fields = tab_separated_fields(line);
    if (fields.size() < 2) {
        problem = "no tab after the area key: the fields are the key, the directory, the "
                  "listing and the full name, separated by tabs";
        return std::nullopt;
    }
    if (fields.size() > most_fields) {
        problem = "more than four fields (key, directory, listing, full name)";
        return std::nullopt;
    }
    std::optional<AreaKey> key = parse_area_key(fields[0], problem);
    if (!key)
        return std::nullopt;
    if (fields[1].empty()) {
        problem = "no directory for the area " + quoted(fields[0]);
        return std::nullopt;
    }
    MappedArea area;
    area.key = std::move(*key);
    area.directory = resolved_path(fields[1], listing_directory);
    // An empty field leaves the listing unset, which makes area_listing_path look for the area's
    // DIRxx listing or FILES.BBS instead.
    if (fields.size() > 2 && !fields[2].empty())
        area.listing = resolved_path(fields[2], listing_directory);
    if (fields.size() > 3)
        area.full_name = std::string(fields[3]);
    return area;
}

bool is_passed_over(std::string_view line)
{
    // A "#" starts a comment only in the first column; after a blank it is read as an area key and
    // refused. An empty line also counts as blank, since nothing is found in it.
    return line.starts_with('#') || line.find_first_not_of(" \t") == std::string_view::npos;
}

// A second line of a key already given names the first.
std::string repeated_key_problem(const AreaMap& map, const AreaKey& key)
{
    // Parsed keys are compared, not their spelling, so "7" and "007" collide, while "5" and
    // "5/GAMES" may both be given. This keeps the slots of area_lookup.cpp to one area per key.
    for (const MappedArea& area : map.areas)
        if (area.key == key)
            return "the area key " + quoted(area_key_text(key)) +
                   " is given twice (first on line " + std::to_string(area.line_number) + ")";
    return {};
}

// When a problem is set, the map may still hold the areas of the lines before it, so the problem
// has to be looked at before the map is used.
AreaMapReading parse_area_map(std::string_view text, const std::string& path,
                              const std::string& listing_directory)
{
    AreaMapReading reading;
    // Left in place, the mark would become part of the first line and spoil its key or its "#".
    if (text.starts_with(byte_order_mark))
        text.remove_prefix(byte_order_mark.size());
    // The count also advances for lines passed over, so that it agrees with what an editor shows.
    for (int line_number = 1; !text.empty(); ++line_number) {
        std::size_t line_end = text.find('\n');
        std::string_view line = text.substr(0, line_end);
        // The last line may lack its line feed; the rest of the text is then consumed and the loop
        // ends.
        text.remove_prefix(line_end == std::string_view::npos ? text.size() : line_end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (is_passed_over(line))
            continue;
        std::string problem;
        std::optional<MappedArea> area = parse_area_line(line, listing_directory, problem);
        if (area)
            problem = repeated_key_problem(reading.map, area->key);
        if (!problem.empty()) {
            reading.problem = path + ":" + std::to_string(line_number) + ": " + problem;
            return reading;
        }
        // The area is present here: every path that returns none has set a problem, and that has
        // returned above.
        area->line_number = line_number;
        reading.map.areas.push_back(std::move(*area));
    }
    if (reading.map.areas.empty())
        reading.problem = path + ": no area is mapped: every line is blank or a comment";
    return reading;
}
} // namespace

AreaMapReading read_area_map(const std::string& path, const std::string& listing_directory)
{
    FileText file = read_whole_text(path);
    if (file.error_number != 0) {
        AreaMapReading reading;
        reading.problem = path + ": " + file_error_text(file.error_number);
        return reading;
    }
    return parse_area_map(file.text, path, listing_directory);
}

// Writes the number without leading zeros, so a key given as "007/GAMES" reads back as "7/GAMES".
std::string area_key_text(const AreaKey& key)
{
    std::string text = std::to_string(key.number);
    if (key.name)
        text += "/" + *key.name;
    return text;
}

std::string unmapped_protected_area_problem(const AreaMap& map, const std::string& map_path,
                                            std::span<const std::string> keys)
{
    // Keys are matched as text against what area_key_text writes, so "5" does not find an area
    // keyed 5/GAMES. The first key without an area is reported; no keys at all is no problem.
    for (const std::string& key : keys)
        if (std::none_of(map.areas.begin(), map.areas.end(),
                         [&](const MappedArea& area) { return area_key_text(area.key) == key; }))
            return std::string(protect_option) + "=" + key + ": the area map " + map_path +
                   " has no area " + quoted(key);
    return {};
}
