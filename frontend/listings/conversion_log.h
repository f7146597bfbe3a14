#pragma once
// A conversion written down as it happens, for another thread to play back in order: the
// records as their table images, and between them what the progress sink was told. The log
// is kept in segments of a bounded size, each handed on when it is full.

#include "frontend/listings/listing_conversion.h"
#include "frontend/listings/table_writer.h"

#include <cstdint>
#include <functional>
#include <vector>

enum class ProgressEvent : std::uint8_t { header_read, section_started, malformed_record };

// A report to the progress sink, after so many of its segment's records.
struct ProgressMark {
    std::size_t records_before = 0;
    ProgressEvent event = ProgressEvent::malformed_record;
    CurrentDirectory directory;   // of a header or a section
    std::uint32_t size_bytes = 0; // of a header
};

struct LogSegment {
    std::vector<std::uint8_t> record_images; // room for a segment's records, 81 bytes each
    std::size_t records = 0;
    std::vector<ProgressMark> marks;
};

// Owned by the thread that writes the log. Each full segment goes to hand_on, which returns
// the empty one to go on with (the first is asked for with none), or none once the log is
// given up: what is written after that is dropped.
struct LogWriting {
    LogSegment* segment = nullptr;
    std::function<LogSegment*(LogSegment* full)> hand_on;
    bool given_up = false;
};

// The sinks that write a conversion into the log.
RecordSink record_log_sink(LogWriting& writing);
ProgressSink progress_log_sink(LogWriting& writing);

void clear(LogSegment& segment);

// Owned by the thread that plays a listing's log back.
struct Playback {
    TableWriter& writer;
    const ProgressSink& progress;
    CurrentDirectory directory; // of the records being played back
    // The log's records do not know their directory: a part after the first before its first
    // section. Each is given the directory above.
    bool records_without_directory = false;
    ListingResult result; // the header's directory and size, and the records played back
};

// Appends the segment's records to the table and reports its marks to the progress sink, in
// the order in which they were written.
void play_back(LogSegment& segment, Playback& playback);
