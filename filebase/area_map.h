#pragma once
// The area map: a UTF-8 text file that says where each area's files live, one area a line,
// fields separated by tabs: the area key, the directory, and optionally the area's listing
// and its full name. Blank lines and lines beginning with # are passed over.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The area number as the table holds it, with the area name where areas share a number.
struct AreaKey {
    int number = 0;                  // 1-999
    std::optional<std::string> name; // UTF-8, at most 10 characters, no trailing blank
    bool operator==(const AreaKey&) const = default;
};

constexpr int highest_area_number = 999;
constexpr std::size_t area_name_characters = 10;

// One line of the map, its paths resolved against the listing directory.
struct MappedArea {
    AreaKey key;
    std::string directory;
    std::optional<std::string> listing;
    std::string full_name; // empty when the map gives none
    int line_number = 0;
};

// Owned by the caller of the check; the areas in the order of their lines.
struct AreaMap {
    std::vector<MappedArea> areas;
};

// The map, or what is wrong with it in one line: the file, the line number where there is
// one, and the problem.
struct AreaMapReading {
    AreaMap map;
    std::string problem; // empty when the map was read
};

// Reads the map of the path; relative directories and listings lead from the listing
// directory.
AreaMapReading read_area_map(const std::string& path, const std::string& listing_directory);

// The key as the map writes it: NUMBER or NUMBER/NAME.
std::string area_key_text(const AreaKey& key);

// The problem of the first protected area key (common/export_options.h) that names no area of
// the map read from map_path, in one line; empty when each names one.
std::string unmapped_protected_area_problem(const AreaMap& map, const std::string& map_path,
                                            std::span<const std::string> keys);
