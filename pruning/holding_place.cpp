/*
 * Builds paths below the holding directory as plain text, without looking at the disk. Parts that
 * are empty, "." or ".." are refused, as they could lead out of the intended folder.
 */
#include "pruning/holding_place.h"

#include "platform/path_identity.h"

#include <string_view>

namespace {

bool is_usable_folder_path(std::string_view key)
{
    for (std::size_t begin = 0;;) {
        std::size_t slash = key.find('/', begin);
        // Without a further slash the length is huge and substr stops at the end. So 5/UTILS
        // passes, while an empty key, /5 and 5/ fail on an empty part.
        std::string_view part = key.substr(begin, slash - begin);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string_view::npos)
            return true;
        begin = slash + 1;
    }
}

} // namespace

std::optional<std::string> held_copy_path(const std::string& holding, const std::string& area_key,
                                          const std::string& copy_path)
{
    if (!is_usable_folder_path(area_key))
        return std::nullopt;
    return holding + "/" + area_key + "/" + file_name_of(copy_path);
}

std::string held_listing_path(const std::string& holding, std::size_t apply_number,
                              const std::string& listing_directory, const std::string& listing_path)
{
    std::string folder = holding + "/LISTINGS/" + std::to_string(apply_number) + "/";
    // The closing slash keeps /bbs from matching /bbs2/LIST.
    std::string inside =
        listing_directory.ends_with('/') ? listing_directory : listing_directory + "/";
    if (listing_path.starts_with(inside) &&
        is_usable_folder_path(listing_path.substr(inside.size())))
        return folder + listing_path.substr(inside.size());
    std::size_t first = listing_path.find_first_not_of('/');
    // For apply 3, /etc/LIST outside the listing directory goes to LISTINGS/3/ELSEWHERE/etc/LIST.
    return folder + "ELSEWHERE/" + listing_path.substr(first == std::string::npos ? 0 : first);
}
