#pragma once
// Where an apply keeps what it takes away, in the holding directory (BBS_HOLD in the listing
// directory unless another is given): a removed copy as AREA_KEY/NAME (a key such as 5/UTILS
// makes a folder in a folder), a listing's original under LISTINGS/ and the number of the
// apply in the journal, by its path.

#include <cstddef>
#include <optional>
#include <string>

constexpr const char* default_holding_directory = "BBS_HOLD";

// Where the copy is kept; nothing for an area key that cannot be folder names (empty parts,
// "." or "..").
std::optional<std::string> held_copy_path(const std::string& holding, const std::string& area_key,
                                          const std::string& copy_path);

// Where the original of the listing is kept by the apply of this number: by its path from the
// listing directory when it lies inside it, else by its whole path under ELSEWHERE/.
std::string held_listing_path(const std::string& holding, std::size_t apply_number,
                              const std::string& listing_directory,
                              const std::string& listing_path);
