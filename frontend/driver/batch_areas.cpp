/*
 * Turns the areas of the map into batch areas and feeds their listings, one after another, to the
 * record table. batch_areas settles each area's listing path, table name and number beforehand;
 * convert_area_listings then wraps the conversion of each in a callable for take_listing, which it
 * shares with the outcome of the whole loop. The sizes and dates missing from a listing come from
 * a directory scan made on demand.
 */
#include "frontend/driver/batch_areas.h"

#include "filebase/area_directory.h"
#include "filebase/utf8_text.h"
#include "platform/files.h"

#include <chrono>
#include <ctime>
#include <memory>

namespace {

// The name of the listing that an area reads when the map names none.
constexpr std::string_view default_area_listing = "FILES.BBS";
// As many characters as a header's area name holds.
constexpr std::size_t area_name_characters_shown = 25;

// The listing that the map names is taken as it stands. The default is looked up on disk, and when
// no file is found the plain path is kept, so that the area still has a listing to name.
std::string listing_of(const MappedArea& area)
{
    if (area.listing)
        return *area.listing;
    std::string path = area.directory + "/" + std::string(default_area_listing);
    return find_plain_file_at(path).value_or(path);
}

// The path as a line shows it: one that leads from the listing directory without its "./".
std::string shown_path(std::string_view path)
{
    if (path.starts_with("./"))
        path.remove_prefix(2);
    return std::string(path);
}

// The local day of a modification time, as DOS dates a file.
std::chrono::year_month_day local_day(std::int64_t modified_nanoseconds)
{
    // The conversion follows the time zone of the process, so a time near midnight can fall on
    // another day than in UTC.
    std::time_t seconds = static_cast<std::time_t>(modified_nanoseconds / 1'000'000'000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0: March 2024 comes as 124 and 2.
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

} // namespace

std::string table_area_name(const MappedArea& area)
{
    if (area.key.name)
        return pc_text_of_utf8(*area.key.name, area_name_characters);
    return pc_text_of_utf8(area.full_name, area_name_characters_shown);
}

std::vector<BatchArea> batch_areas(const AreaMap& map)
{
    std::vector<BatchArea> areas;
    for (const MappedArea& mapped : map.areas) {
        // The one path serves for reading, and without its "./" for showing.
        std::string listing = listing_of(mapped);
        CurrentDirectory directory{table_area_name(mapped),
                                   static_cast<std::int16_t>(mapped.key.number)};
        areas.push_back({{listing, directory}, mapped.directory, shown_path(listing)});
    }
    return areas;
}

FileOnDiskLookup files_in_directory(const std::string& directory)
{
    // The optional is shared by all copies of the returned function, so a copy made before the
    // first lookup does not scan the directory again.
    auto scan = std::make_shared<std::optional<DirectoryScan>>();
    return [directory, scan](std::string_view name) -> std::optional<FileOnDisk> {
        // The scan is kept once made; files that change in the directory later are not seen
        // through this lookup.
        if (!*scan)
            *scan = scan_directory(directory);
        const DirectoryEntry* entry = regular_file_named(**scan, name);
        if (entry == nullptr)
            return std::nullopt;
        return FileOnDisk{entry->stamp.size_bytes, local_day(entry->stamp.modified_nanoseconds)};
    };
}

ListingLoopOutcome convert_area_listings(const std::vector<BatchArea>& areas,
                                         const AreaReading& reading, TableWriter& writer,
                                         const ListingLoopSink& sink)
{
    ListingLoopOutcome outcome;
    // Holds the writer by reference, so it must not outlive this call.
    RecordSink append = [&writer](const DirectoryRecord& record) { append_record(writer, record); };
    for (const BatchArea& area : areas) {
        ListingEntry entry{area.shown_name, area.listing.directory.number};
        auto converter = [&] {
            // The lookup is made afresh for each area, so its scan covers that area's directory
            // alone and is dropped after the conversion.
            AreaListingResult result =
                convert_area_listing(area.listing, reading.layout, reading.header, append,
                                     sink.progress, files_in_directory(area.directory));
            // Called before the converter returns, so what the caller notes from the result is in
            // place when take_listing goes on.
            if (reading.listing_read)
                reading.listing_read(area, result);
            return result.listing;
        };
        outcome.ending_error =
            take_listing(entry, DeleteListings::no, writer, sink, converter, outcome);
        // The areas after this one are left unread; the outcome keeps what the loop has gathered
        // so far.
        if (outcome.ending_error)
            break;
    }
    return outcome;
}
