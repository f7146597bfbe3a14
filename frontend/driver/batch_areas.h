#pragma once
// The listings of a batch run with an area map: the areas of the map in map order, each area's
// listing (the map's, else the FILES.BBS of its directory) read into records of that area, the
// sizes and dates that its lines lack taken from the files of its directory. No listing of the
// map is ever deleted: they are the board's own description files.

#include "filebase/area_map.h"
#include "frontend/driver/listing_loop.h"
#include "frontend/listings/area_listing_conversion.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// One area of the map as the batch run converts it. Owned by the batch run's options.
struct BatchArea {
    AreaListing listing;    // the listing's path, the area's number and name
    std::string directory;  // where the area's files lie
    std::string shown_name; // the listing as the batch lines name it
};

// The area's name in the table: its key's name where the key has one, since the check against
// the disk finds the area of a record by it; else the map's full name, PC text of at most the
// 25 characters that a header names; DIRECTORY holds its first 10.
std::string table_area_name(const MappedArea& area);

// The areas of the map in map order. An area for which the map names no listing reads the
// FILES.BBS of its directory, its name in any case.
std::vector<BatchArea> batch_areas(const AreaMap& map);

// The regular files of the directory, found by a listed name as a DOS name is found, for the
// sizes and dates that lines lack; the directory is read once, when first asked.
FileOnDiskLookup files_in_directory(const std::string& directory);

// How the areas' listings are read: in the layout, or in each one's detected layout when none
// is given; a pcboard listing after the header of the header layout.
struct AreaReading {
    std::optional<ListingLayout> layout;
    HeaderLayout header = channel1_layout;
    // Called with each listing's result once it is read, before its line is shown.
    std::function<void(const BatchArea& area, const AreaListingResult& result)> listing_read;
};

// Converts the areas' listings into the table in map order, as the listing loop converts a
// listing list and with its sink, and deletes none. An error after which the run ends ends
// the loop there, with the error in the outcome.
ListingLoopOutcome convert_area_listings(const std::vector<BatchArea>& areas,
                                         const AreaReading& reading, TableWriter& writer,
                                         const ListingLoopSink& sink);
