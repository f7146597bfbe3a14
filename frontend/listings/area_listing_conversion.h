#pragma once
// Converting the listing of one area of the area map into records of that area: read in the
// layout named, or in the layout detected from its first lines, through the same listing
// reader as a DIRxx listing. DNO and DIRECTORY are the area's, whatever the listing says.

#include "frontend/listings/board_entry.h"
#include "frontend/listings/current_directory.h"
#include "frontend/listings/header_layout.h"
#include "frontend/listings/listing_conversion.h"
#include "frontend/listings/listing_layout.h"

#include <optional>
#include <string>
#include <vector>

// One area's listing. Owned by the caller.
struct AreaListing {
    std::string path;           // absolute or from the listing directory
    CurrentDirectory directory; // the area's number, and its name (DIRECTORY its first 10)
};

// How the conversion of an area's listing went.
struct AreaListingResult {
    ListingLayout layout = ListingLayout::files_bbs; // the layout it was read in
    ListingResult listing;
    // The names of the listing longer than the DOS form, each once, in listing order: their
    // records hold them cut as a DIRxx name column would.
    std::vector<std::string> long_names;
};

// Reads the area's listing in the layout, or in its own detected layout when none is given,
// and hands each entry's record to the records. A DIRxx listing's header, of the header
// layout, is passed over. An entry whose line lacks its size or date takes them from the file
// on disk that the lookup finds. A failure to open or read the listing is the result's error,
// and the records handed on before it stay handed on.
AreaListingResult convert_area_listing(const AreaListing& area, std::optional<ListingLayout> layout,
                                       const HeaderLayout& header, const RecordSink& records,
                                       const ProgressSink& progress,
                                       const FileOnDiskLookup& file_on_disk = {});
