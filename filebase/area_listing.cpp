#include "filebase/area_listing.h"

#include "platform/files.h"

#include <unistd.h>

namespace {
constexpr std::string_view default_listing_name = "FILES.BBS";

// The name of the DIRxx listing of the number, as the DIRxx mode opens it: "dir" and the
// number's digits, in any case.
std::string dir_listing_name(int number)
{
    return "dir" + std::to_string(number);
}
} // namespace

std::optional<std::string> area_listing_path(const MappedArea& area)
{
    if (area.listing) {
        // What stands at the map's listing is its listing, plain file or not, so that a listing
        // that cannot be read is never taken for one that is not there.
        if (std::optional<std::string> listing = find_plain_file_at(*area.listing))
            return listing;
        if (access(area.listing->c_str(), F_OK) == 0)
            return area.listing;
        return std::nullopt;
    }
    if (std::optional<std::string> dir_listing = find_plain_file(dir_listing_name(area.key.number)))
        return dir_listing;
    return find_plain_file_at(area.directory + "/" + std::string(default_listing_name));
}
