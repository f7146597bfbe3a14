/*
 * Writes a conversion into segments of record images and progress marks, and plays such segments
 * back into the table. Both sinks write through one LogWriting: they fetch a writable segment, add
 * a record or a mark, and hand the segment on once it is full. play_back appends the records in
 * runs between the marks, so the table and the progress sink get everything in the order in which
 * it was written.
 */
#include "frontend/listings/conversion_log.h"

#include "common/table_layout.h"

namespace {

// About 256 KiB of records a segment, as many as a part of a listing gives as a rule, and as
// many marks at most.
constexpr std::size_t segment_records = 3200;

// Hands the full segment, or none, on and takes the next one; none once the log is given up.
void hand_on(LogWriting& writing, LogSegment* full)
{
    // Cleared before the call, so that an exception from it leaves no pointer to a segment that
    // may already be with the reader.
    writing.segment = nullptr;
    writing.segment = writing.hand_on(full);
    writing.given_up = writing.segment == nullptr;
}

// The segment to write into; none once the log is given up.
LogSegment* writable_segment(LogWriting& writing)
{
    if (writing.segment == nullptr && !writing.given_up)
        hand_on(writing, nullptr);
    // Sized in full before the first record, so that an image can be written at its offset. On a
    // segment in reuse the size already fits and this changes nothing; the records count tells
    // which images hold data.
    if (writing.segment != nullptr)
        writing.segment->record_images.resize(segment_records * table_record_bytes);
    return writing.segment;
}

// Hands the segment on once it holds as much as a segment may.
void hand_on_when_full(LogWriting& writing, LogSegment& segment)
{
    // Marks count as well as records: a long run of malformed lines adds marks but no records, and
    // would otherwise grow the segment without bound.
    if (segment.records < segment_records && segment.marks.size() < segment_records)
        return;
    hand_on(writing, &segment);
}

void write_mark(LogWriting& writing, ProgressMark mark)
{
    LogSegment* segment = writable_segment(writing);
    if (segment == nullptr)
        return;
    // The position counts within this segment, not within the listing; the sinks pass 0 and it is
    // set here, once the segment is known.
    mark.records_before = segment->records;
    segment->marks.push_back(std::move(mark));
    hand_on_when_full(writing, *segment);
}

void append_played_records(LogSegment& segment, std::size_t first, std::size_t end,
                           Playback& playback)
{
    std::uint8_t* images = segment.record_images.data() + first * table_record_bytes;
    std::size_t count = end - first;
    // The directory is written into the images in place, just before they are appended, from the
    // latest header or section played back.
    if (playback.records_without_directory) {
        for (std::size_t record = 0; record < count; ++record)
            put_directory_fields(images + record * table_record_bytes, playback.directory.number,
                                 playback.directory.name);
    }
    append_record_images(playback.writer, images, count);
    playback.result.records += static_cast<std::int32_t>(count);
}

template <typename Report, typename... Values>
void report(const Report& sink, const Values&... values)
{
    if (sink)
        sink(values...);
}

void play_mark(const ProgressMark& mark, Playback& playback)
{
    const ProgressSink& progress = playback.progress;
    switch (mark.event) {
    case ProgressEvent::header_read:
        playback.directory = mark.directory;
        playback.result.directory = mark.directory;
        playback.result.size_bytes = mark.size_bytes;
        report(progress.header_read, mark.directory, mark.size_bytes);
        break;
    case ProgressEvent::section_started:
        playback.directory = mark.directory;
        // Records after a section mark were written with their directory known, so their images
        // are left as they are from here on.
        playback.records_without_directory = false;
        report(progress.section_started, mark.directory);
        break;
    case ProgressEvent::malformed_record:
        ++playback.result.malformed_records;
        report(progress.malformed_record);
        break;
    }
}

} // namespace

RecordSink record_log_sink(LogWriting& writing)
{
    // The sink keeps a reference, so the LogWriting must outlive it.
    return [&writing](const DirectoryRecord& record) {
        LogSegment* segment = writable_segment(writing);
        if (segment == nullptr)
            return;
        put_record_image(segment->record_images.data() + segment->records * table_record_bytes,
                         record);
        ++segment->records;
        hand_on_when_full(writing, *segment);
    };
}

ProgressSink progress_log_sink(LogWriting& writing)
{
    ProgressSink progress;
    progress.header_read = [&writing](const CurrentDirectory& directory, std::uint32_t size_bytes) {
        write_mark(writing, {0, ProgressEvent::header_read, directory, size_bytes});
    };
    progress.section_started = [&writing](const CurrentDirectory& directory) {
        write_mark(writing, {0, ProgressEvent::section_started, directory, 0});
    };
    progress.malformed_record = [&writing] {
        write_mark(writing, {0, ProgressEvent::malformed_record, {}, 0});
    };
    return progress;
}

// Leaves the images allocated at their full size for the next use.
void clear(LogSegment& segment)
{
    segment.records = 0;
    segment.marks.clear();
}

void play_back(LogSegment& segment, Playback& playback)
{
    std::size_t played = 0;
    // With 10 records and marks at 4 and 4, the runs are 0 to 4, an empty one, and 4 to 10 after
    // the loop.
    for (const ProgressMark& mark : segment.marks) {
        append_played_records(segment, played, mark.records_before, playback);
        played = mark.records_before;
        play_mark(mark, playback);
    }
    append_played_records(segment, played, segment.records, playback);
}
