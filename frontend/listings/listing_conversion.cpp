/*
 * Walks one listing line by line, hands each entry line's record to the caller's sink and tallies
 * it in a ListingResult. A whole listing is converted as a part that starts at 0 and has no end.
 * The part conversion opens the file, settles the starting directory and runs the line loop inside
 * run_error_of, so a run-time error lands in the result beside the counts reached by then.
 */
#include "frontend/listings/listing_conversion.h"

#include "frontend/listings/line_parser.h"
#include "frontend/listings/listing_reader.h"
#include "frontend/listings/table_writer.h"

namespace {

template <typename Report, typename... Values>
void report(const Report& sink, const Values&... values)
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (sink)
        sink(values...);
}

} // namespace

void hand_on_record(const DirectoryRecord& record, const RecordSink& records,
                    const ProgressSink& progress, ListingResult& result)
{
    // The sink runs before the count, so a record whose sink throws is not counted.
    records(record);
    ++result.records;
    if (!is_malformed(record))
        return;
    ++result.malformed_records;
    report(progress.malformed_record);
}

namespace {

// Whether the conversion of the lines stops here, before the listing's end: at the part's
// end, or once a stop is asked for.
bool stops_here(const Listing& listing, std::optional<std::uint64_t> part_end,
                const std::stop_token& stop)
{
    // Tested at line starts only: with a part end of 1000, a line from 990 to 1010 is converted
    // whole and the stop is at 1010.
    return (part_end && listing_position(listing) >= *part_end) || stop.stop_requested();
}

} // namespace

void convert_lines(Listing& listing, NamingMode naming_mode, const HeaderLayout& layout,
                   int entry_number, std::optional<std::uint64_t> part_end,
                   CurrentDirectory directory, const RecordSink& records,
                   const ProgressSink& progress, ListingResult& result, std::stop_token stop)
{
    DirectoryRecord record;
    // The listing's end is tested before the stop, so a part end equal to it leaves stopped_at
    // empty.
    while (!at_end(listing)) {
        if (stops_here(listing, part_end, stop)) {
            result.stopped_at = listing_position(listing);
            return;
        }
        // The view points into the listing's own buffers and holds only until the next read.
        std::string_view line = read_line(listing);
        switch (line_kind(line, naming_mode)) {
        case LineKind::skipped:
            break;
        case LineKind::section_start:
            // On false the line after the empty one is already consumed, and the directory stays
            // as it was.
            if (read_section_header(listing, layout, entry_number, directory))
                report(progress.section_started, directory);
            break;
        case LineKind::entry:
            parse_entry_line(line, directory, record);
            hand_on_record(record, records, progress, result);
            break;
        }
    }
}

ListingResult convert_listing(const ListingEntry& entry, NamingMode naming_mode,
                              const HeaderLayout& layout, const RecordSink& records,
                              const ProgressSink& progress)
{
    return convert_listing_part(entry, naming_mode, layout, ListingPart{}, {}, records, progress);
}

ListingResult convert_listing_part(const ListingEntry& entry, NamingMode naming_mode,
                                   const HeaderLayout& layout, const ListingPart& part,
                                   const CurrentDirectory& directory, const RecordSink& records,
                                   const ProgressSink& progress, std::stop_token stop)
{
    ListingResult result;
    result.error = run_error_of([&] {
        Listing listing =
            part.start == 0 ? open_listing(entry.name) : open_listing_from(entry.name, part.start);
        report(progress.listing_opened, listing.stamp);
        // Set before the header is read, so a header that fails still leaves the stamp and size in
        // the result.
        result.read_from = listing.stamp;
        result.size_bytes = listing_size(listing);
        if (part.start == 0) {
            result.directory = read_directory_header(listing, layout, entry.entry_number);
            report(progress.header_read, result.directory, result.size_bytes);
        } else {
            result.directory = directory;
        }
        // The directory goes in by value: later sections do not change result.directory.
        convert_lines(listing, naming_mode, layout, entry.entry_number, part.end, result.directory,
                      records, progress, result, stop);
    });
    return result;
}
