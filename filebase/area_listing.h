#pragma once
// Which listing of the listing directory or of an area directory lists a mapped area's files:
// the map's listing when it gives one; else the DIRxx listing of the area's number in the
// listing directory (the working directory) when it is there; else the area directory's
// FILES.BBS, which the front end reads for an area without a listing, when it is there.

#include "filebase/area_map.h"

#include <optional>
#include <string>

// The path of the area's listing as the disk spells it, from the working directory unless the
// map gives it absolute; nothing when no listing of the area is there.
std::optional<std::string> area_listing_path(const MappedArea& area);
