#pragma once
// Which layout a listing is in, told from its first lines: the DIRxx columns after a header
// as long as the header layout's, a Ctrl-D or a quoted name of DESCRIPT.ION, the header and
// dash line or the "+" and K, M or G columns of a Synchronet file list; else FILES.BBS, or
// DESCRIPT.ION for a listing of that name.

#include "frontend/listings/header_layout.h"
#include "frontend/listings/listing_layout.h"

#include <string>
#include <string_view>
#include <vector>

// How many lines after the header layout's first entry line are looked at.
constexpr int detection_lines_after_header = 10;

// The layout of a listing of this file name whose first lines these are.
ListingLayout layout_of_first_lines(const std::vector<std::string>& lines,
                                    std::string_view file_name, const HeaderLayout& header);

// Reads the first lines of the listing at the path and tells its layout. Failures are those of
// reading the listing.
ListingLayout detect_listing_layout(std::string_view path, const HeaderLayout& header);
