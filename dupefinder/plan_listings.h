#pragma once
// The listings of the map's areas as a prune plan reads them: each area's listing found and
// read once, and a record's entry line in it.

#include "dupefinder/prune_plan.h"
#include "filebase/area_map.h"
#include "filebase/listed_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One area's listing, once it has been looked for.
struct AreaListing {
    std::optional<std::string> path{}; // absolute; none when the area has no listing there
    int error_number = 0;
    ListingLineIndex lines{};
};

// Owned by the plan's builder; the map outlives it.
struct PlanListings {
    const AreaMap& map;
    std::string listing_directory{};
    std::vector<std::optional<AreaListing>> areas{}; // per area of the map, once looked for
};

// The record's entry line in the listing of its area of the map; none when the area's listing
// is not there.
std::optional<PlanListing> listing_of_record(PlanListings& listings, std::uint32_t area,
                                             const ListedFile& record);

// The path from the listing directory, made absolute: a path that begins with "/" as it is.
std::string absolute_path(std::string_view path, const std::string& listing_directory);
