#pragma once
// Area listings for tests: written as real files in the test's working directory, converted,
// and their records in the form a test writes them down.

#include "frontend/listings/area_listing_conversion.h"

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The area that the listings of the tests belong to.
inline const CurrentDirectory test_area{"Utilities and Tools", 5};

// A record's fields as a test expects them: the description without the blanks that fill it.
struct RecordSeen {
    std::string file_name, extension, size, file_date, description;
    bool operator==(const RecordSeen&) const = default;
};
std::ostream& operator<<(std::ostream& stream, const RecordSeen& record);

RecordSeen seen(const DirectoryRecord& record);

// The records of a listing, and how its conversion went.
struct AreaConversion {
    AreaListingResult result;
    std::vector<DirectoryRecord> records;
    std::vector<RecordSeen> seen() const;
};

// Converts the listing at the path as the test area's, in the layout or the detected one.
AreaConversion convert_area(const std::string& path, std::optional<ListingLayout> layout,
                            const FileOnDiskLookup& file_on_disk = {});

// Writes the bytes as the listing LISTING.TXT and converts it in the layout.
AreaConversion convert_written(std::string_view bytes, std::optional<ListingLayout> layout,
                               const FileOnDiskLookup& file_on_disk = {});

// A case of a layout's table: a variant of its lines, as a listing, and the records it gives.
struct LayoutCase {
    std::string variant;
    std::vector<std::string> lines;
    std::vector<RecordSeen> records;
};

// Converts each case's lines, with CR LF line ends, in the layout and expects its records.
void expect_records_of_cases(ListingLayout layout, std::span<const LayoutCase> cases);
