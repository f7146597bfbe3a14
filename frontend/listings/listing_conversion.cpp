#include "frontend/listings/listing_conversion.h"

#include "frontend/listings/line_parser.h"
#include "frontend/listings/listing_reader.h"
#include "frontend/listings/table_writer.h"

namespace {

template <typename Report, typename... Values>
void report(const Report& sink, const Values&... values)
{
    if (sink)
        sink(values...);
}

void convert_entry_line(std::string_view line, const CurrentDirectory& directory,
                        DirectoryRecord& record, const RecordSink& records,
                        const ProgressSink& progress, ListingResult& result)
{
    parse_entry_line(line, directory, record);
    records(record);
    ++result.records;
    if (!is_malformed(record))
        return;
    ++result.malformed_records;
    report(progress.malformed_record);
}

// Every line after the header up to the listing's end; the directory changes with each
// section of the one-file listing.
void convert_lines(Listing& listing, NamingMode naming_mode, const HeaderLayout& layout,
                   int entry_number, CurrentDirectory directory, const RecordSink& records,
                   const ProgressSink& progress, ListingResult& result)
{
    DirectoryRecord record;
    while (!at_end(listing)) {
        std::string_view line = read_line(listing);
        switch (line_kind(line, naming_mode)) {
        case LineKind::skipped:
            break;
        case LineKind::section_start:
            if (read_section_header(listing, layout, entry_number, directory))
                report(progress.section_started, directory);
            break;
        case LineKind::entry:
            convert_entry_line(line, directory, record, records, progress, result);
            break;
        }
    }
}

} // namespace

ListingResult convert_listing(const ListingEntry& entry, NamingMode naming_mode,
                              const HeaderLayout& layout, const RecordSink& records,
                              const ProgressSink& progress)
{
    ListingResult result;
    try {
        Listing listing = open_listing(entry.name);
        result.size_bytes = listing_size(listing);
        result.directory = read_directory_header(listing, layout, entry.entry_number);
        report(progress.header_read, result.directory, result.size_bytes);
        convert_lines(listing, naming_mode, layout, entry.entry_number, result.directory, records,
                      progress, result);
    } catch (const RunError& error) {
        result.error = error;
    }
    return result;
}
