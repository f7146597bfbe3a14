/*
 * Looks up a record's entry line in the listing of its map area. The first request for an area
 * finds and reads its listing and keeps the outcome, failures included, in that area's slot of the
 * shared PlanListings. Later records of the area search the kept lines without touching the disk,
 * so the plan sees one state of each listing.
 */
#include "dupefinder/plan_listings.h"

#include "filebase/area_listing.h"
#include "filebase/utf8_text.h"
#include "filebase/whole_text.h"

namespace {
AreaListing read_area_listing(const MappedArea& area, const std::string& listing_directory)
{
    AreaListing listing;
    std::optional<std::string> path = area_listing_path(area);
    if (!path)
        return listing;
    FileText read = read_whole_text(*path);
    // Reading uses the path as it was found; only the path kept for the plan is made absolute.
    listing.path = absolute_path(*path, listing_directory);
    listing.error_number = read.error_number;
    listing.lines = listing_lines(std::move(read.text));
    return listing;
}
} // namespace

std::optional<PlanListing> listing_of_record(PlanListings& listings, std::uint32_t area,
                                             const ListedFile& record)
{
    // Sized before the slot's reference is taken, as growing the vector can move its elements.
    // With the map unchanged, later calls change nothing. The area must be an index into the map's
    // areas.
    listings.areas.resize(listings.map.areas.size());
    std::optional<AreaListing>& listing = listings.areas[area];
    if (!listing)
        listing = read_area_listing(listings.map.areas[area], listings.listing_directory);
    if (!listing->path)
        return std::nullopt;
    PlanListing planned{displayable_utf8(*listing->path), listing->error_number};
    if (planned.error_number != 0)
        return planned;
    EntryLine line = find_entry_line(listing->lines, record.filename, record.ext);
    planned.search = line.search;
    planned.line_number = line.line_number;
    planned.bytes = line.bytes;
    planned.continuation_lines = line.continuation_lines;
    planned.continued_by_mark = line.continued_by_mark;
    return planned;
}

std::string absolute_path(std::string_view path, const std::string& listing_directory)
{
    if (path.starts_with('/'))
        return std::string(path);
    // With the directory "/lists", "././a.txt" gives "/lists/a.txt", and "./" leaves nothing and
    // gives "/lists" itself. A ".." is not resolved.
    while (path.starts_with("./"))
        path.remove_prefix(2);
    if (path.empty() || path == ".")
        return listing_directory;
    return listing_directory + "/" + std::string(path);
}
