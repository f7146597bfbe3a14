#pragma once
// Converting one listing: its header read, its entry lines turned into records, and what it
// met on the way reported, all in listing order. Nothing here prints or appends to the table:
// the caller's sinks do, so that the conversion runs anywhere a listing can be read. Its ending
// comes back in the result record: read to the end, stopped at a line start, or cut short by a
// run-time error of the listing or of the sinks. No run-time error leaves it; any other
// exception of a sink passes through.
//
// How the listing conversion is built: the listing reader reads a listing's lines and
// headers, the line parser sorts each line and builds an entry line's record, and
// convert_listing walks one listing with them and returns a result record; a large listing
// can be cut into parts (listing_parts.h) that convert_listing_part converts apart. The table
// writer appends records to BBS_DIRS.DBF, keeps its header counting the records on disk and
// sets an old table aside. Converted ahead (conversion_ahead.h), listings and parts run on
// worker threads into logs (conversion_log.h) that the table's one writer plays back in
// listing order. The listings that other boards keep in their area directories are read by
// a reader of each layout (files_bbs_reader.h, synchronet_filelist_reader.h,
// descript_ion_reader.h) into board entries that become the same records
// (board_entry.h); layout_detection.h tells a listing's layout, and convert_area_listing
// (area_listing_conversion.h) converts one area's listing. The folder stands on common/,
// platform/ and the front end's run-time errors alone: it prints nothing and links no screen.

#include "frontend/listings/current_directory.h"
#include "frontend/listings/directory_record.h"
#include "frontend/listings/header_layout.h"
#include "frontend/listings/listing_parts.h"
#include "frontend/listings/listing_reader.h"
#include "frontend/run_error.h"
#include "platform/files.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string_view>

// A listing of the listing list: its name as the list holds it (the one-file answer with the
// blanks that filled its field) and the directory number that its entry stands for.
struct ListingEntry {
    std::string_view name;
    int entry_number = 0;
};

// Where the records go, one by one in listing order: the table writer, or a batch.
using RecordSink = std::function<void(const DirectoryRecord& record)>;

// What the conversion reports as it goes, in listing order, for a driver to show. A member
// left empty is not reported.
struct ProgressSink {
    // The header is read: the listing's directory and the listing's length in bytes.
    std::function<void(const CurrentDirectory& directory, std::uint32_t size_bytes)> header_read;
    // The header of a new section of the one-file listing is read.
    std::function<void(const CurrentDirectory& directory)> section_started;
    // The record just handed to the records was malformed.
    std::function<void()> malformed_record;
    // The listing is open: the file it is read from, as it was then.
    std::function<void(const FileStamp& file)> listing_opened = {};
};

// How the conversion of one listing went.
struct ListingResult {
    CurrentDirectory directory; // as the listing's header named it, or a part began in
    std::uint32_t size_bytes = 0;
    std::int32_t records = 0; // handed to the records, malformed ones included
    std::int32_t malformed_records = 0;
    // The run-time error that cut the listing short (a missing or unreadable listing, a read
    // past its end, an overlong line, or an error of the sinks); none when it was read to its
    // end or stopped. The records handed on before it stay handed on.
    std::optional<RunError> error;
    // The line start at which the conversion stopped before the listing's end: the part's end,
    // or where a stop was asked for; none when the listing ended first. The lines from there on
    // are not converted.
    std::optional<std::uint64_t> stopped_at;
    // The file that the records came from, as it was when opened; none when none was opened, or
    // when the parts of one listing were read from a file that changed in between.
    std::optional<FileStamp> read_from;
};

// Hands the record to the records and counts it in the result; a malformed one is counted and
// reported as such.
void hand_on_record(const DirectoryRecord& record, const RecordSink& records,
                    const ProgressSink& progress, ListingResult& result);

// Converts every line of the open listing after its header up to its end, or up to the part's
// end, or, once a stop is asked for, up to the next line start; the directory changes with each
// section of the one-file listing. Its run-time errors pass, for the caller to return.
void convert_lines(Listing& listing, NamingMode naming_mode, const HeaderLayout& layout,
                   int entry_number, std::optional<std::uint64_t> part_end,
                   CurrentDirectory directory, const RecordSink& records,
                   const ProgressSink& progress, ListingResult& result, std::stop_token stop = {});

// Opens the listing, reads its header by the layout and every line after it, and hands each
// entry line's record to the records.
ListingResult convert_listing(const ListingEntry& entry, NamingMode naming_mode,
                              const HeaderLayout& layout, const RecordSink& records,
                              const ProgressSink& progress);

// Converts a part of the listing as convert_listing converts the whole: a part that starts
// after the header begins in the given directory. Once a stop is asked for, the conversion
// stops at the next line start.
ListingResult convert_listing_part(const ListingEntry& entry, NamingMode naming_mode,
                                   const HeaderLayout& layout, const ListingPart& part,
                                   const CurrentDirectory& directory, const RecordSink& records,
                                   const ProgressSink& progress, std::stop_token stop = {});
