/*
 * Converts one area's listing into records and turns a run error on the way into the result's
 * error. The layout is settled first, by detection if the caller names none; then the listing is
 * opened, progress is reported, and the entries go either through a board reader that calls back
 * for each one or through the line conversion for the PCBoard layout. Both paths fill the same
 * result step by step, so what was gathered before a failure is still returned.
 */
#include "frontend/listings/area_listing_conversion.h"

#include "frontend/listings/descript_ion_reader.h"
#include "frontend/listings/files_bbs_reader.h"
#include "frontend/listings/layout_detection.h"
#include "frontend/listings/listing_reader.h"
#include "frontend/listings/synchronet_filelist_reader.h"

#include <unordered_set>

namespace {

using BoardReader = void (*)(Listing& listing, const BoardEntrySink& entries);

// A null reader is the normal answer for the PCBoard layout, and convert_in_layout takes it as the
// sign to use convert_lines.
BoardReader reader_of(ListingLayout layout)
{
    switch (layout) {
    case ListingLayout::files_bbs:
        return read_files_bbs;
    case ListingLayout::synchronet_filelist:
        return read_synchronet_filelist;
    case ListingLayout::descript_ion:
        return read_descript_ion;
    case ListingLayout::pcboard:
        break;
    }
    return nullptr;
}

// Notes each name longer than the DOS form once.
struct LongNames {
    std::vector<std::string>& names;
    std::unordered_set<std::string> noted;
    void note(std::string_view name)
    {
        // The emplace tests and notes in one step: second is true only when the name was not in
        // the set yet. The set finds repeats, while the vector keeps listing order.
        if (!fits_dos_name(name) && noted.emplace(name).second)
            names.emplace_back(name);
    }
};

void convert_board_entries(Listing& listing, BoardReader reader, const AreaListing& area,
                           const RecordSink& records, const ProgressSink& progress,
                           const FileOnDiskLookup& file_on_disk, AreaListingResult& result)
{
    LongNames long_names{result.long_names, {}};
    // One record serves all entries, so a sink that keeps a record must copy it before returning.
    DirectoryRecord record;
    reader(listing, [&](const BoardEntry& entry) {
        // Noted from the entry itself, which still has the full name.
        long_names.note(entry.name);
        put_board_entry(entry, area.directory, file_on_disk, record);
        hand_on_record(record, records, progress, result.listing);
    });
}

void convert_in_layout(const AreaListing& area, const HeaderLayout& header,
                       const RecordSink& records, const ProgressSink& progress,
                       const FileOnDiskLookup& file_on_disk, AreaListingResult& result)
{
    Listing listing = open_listing_at_path(area.path);
    if (progress.listing_opened)
        progress.listing_opened(listing.stamp);
    result.listing.size_bytes = listing_size(listing);
    result.listing.directory = area.directory;
    // This must come before convert_lines, which goes on in the same listing from behind the
    // header.
    if (result.layout == ListingLayout::pcboard)
        read_directory_header(listing, header, area.directory.number);
    if (progress.header_read)
        progress.header_read(area.directory, result.listing.size_bytes);
    if (BoardReader reader = reader_of(result.layout))
        convert_board_entries(listing, reader, area, records, progress, file_on_disk, result);
    else
        convert_lines(listing, NamingMode::dir_numbers, header, area.directory.number, std::nullopt,
                      area.directory, records, progress, result.listing);
}

} // namespace

AreaListingResult convert_area_listing(const AreaListing& area, std::optional<ListingLayout> layout,
                                       const HeaderLayout& header, const RecordSink& records,
                                       const ProgressSink& progress,
                                       const FileOnDiskLookup& file_on_disk)
{
    AreaListingResult result;
    // Set before the guarded steps, so a result whose detection or opening failed still names its
    // area.
    result.listing.directory = area.directory;
    result.listing.error = run_error_of([&] {
        result.layout = layout ? *layout : detect_listing_layout(area.path, header);
        convert_in_layout(area, header, records, progress, file_on_disk, result);
    });
    return result;
}
