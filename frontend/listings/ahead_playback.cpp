#include "frontend/listings/ahead_playback.h"

#include "frontend/listings/listing_reader.h"

#include <new>

namespace {

// Guarded by the state's mutex.
bool front_log_is_ready(const AheadState& state)
{
    if (state.logs.empty())
        return false;
    const PartLog& front = *state.logs.front();
    return !front.segments.empty() || front.result.has_value();
}

// The read-ahead's failure as the run-time error that ends the listing: memory ran out, or
// anything else.
RunError error_of_failure(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return RunError{error_number::out_of_memory};
    } catch (...) {
        return RunError{error_number::internal_error};
    }
}

// The front log, once it has a segment to play back or is done; none once the read-ahead has
// failed, its failure then the listing's error.
PartLog* ready_front_log(AheadState& state, std::unique_lock<std::mutex>& lock, Playback& playback)
{
    state.writer_wakeup.wait(lock, [&] { return state.failure || front_log_is_ready(state); });
    if (!state.failure)
        return state.logs.front().get();
    playback.result.error = error_of_failure(state.failure);
    return nullptr;
}

// The writer takes no more of the listing's logs: the parts still being converted are given
// up, and every log of the listing is dropped once its worker is done with it. After a failure
// the logs stay for the end.
void settle_listing(AheadState& state, std::size_t listing)
{
    std::unique_lock lock(state.mutex);
    settle_listing_parts(state.dispatch, listing);
    for (const std::shared_ptr<PartLog>& log : state.logs) {
        if (log->task.listing != listing)
            break;
        log->give_up.request_stop();
    }
    while (!state.logs.empty() && state.logs.front()->task.listing == listing) {
        state.writer_wakeup.wait(
            lock, [&] { return state.failure || state.logs.front()->result.has_value(); });
        if (state.failure)
            return;
        PartLog& log = *state.logs.front();
        for (LogSegment* segment : log.segments)
            give_back_segment(log.channel, segment);
        wake_segment_taker(log.channel);
        state.logs.pop_front();
    }
}

// Whether the part's log is the conversion that the writer would make now: of the file that
// the name names now, unchanged since it was opened, not the table, and starting where the
// part before it stopped. The state's mutex held.
bool is_usable(const AheadState& state, const PartLog& log,
               const std::optional<FileStamp>& named_file, std::uint64_t start)
{
    bool is_table = log.stamp && state.table && log.stamp->same_file(*state.table);
    return log.stamp && log.stamp == named_file && !is_table && log.start == start;
}

// A segment that the writer plays back, given back to its worker on every way out: under the
// mutex, and the worker woken after the lock is let go.
class SegmentInPlay {
  public:
    SegmentInPlay(AheadState& state, SegmentChannel& channel, LogSegment& segment)
        : state_(state), channel_(channel), segment_(segment)
    {
    }
    SegmentInPlay(const SegmentInPlay&) = delete;
    SegmentInPlay& operator=(const SegmentInPlay&) = delete;
    ~SegmentInPlay()
    {
        {
            std::lock_guard lock(state_.mutex);
            give_back_segment(channel_, &segment_);
        }
        wake_segment_taker(channel_);
    }

  private:
    AheadState& state_;
    SegmentChannel& channel_;
    LogSegment& segment_;
};

// Plays the front log's segments back as they come: its result once it is done; none once the
// read-ahead has failed.
std::optional<ListingResult> play_part(AheadState& state, PartLog& log, Playback& playback)
{
    for (;;) {
        LogSegment* segment = nullptr;
        {
            std::unique_lock lock(state.mutex);
            if (!ready_front_log(state, lock, playback))
                return std::nullopt;
            if (log.segments.empty())
                return log.result;
            segment = log.segments.front();
            log.segments.pop_front();
        }
        SegmentInPlay in_play(state, log.channel, *segment);
        play_back(*segment, playback);
    }
}

void drop_front_log(AheadState& state)
{
    std::lock_guard lock(state.mutex);
    state.logs.pop_front();
}

// The rest of the listing converted here, from the line start on where the parts played back
// stopped (0: the whole listing).
void convert_rest(const AheadState& state, const ListingEntry& entry, std::uint64_t start,
                  Playback& playback)
{
    RecordSink append = [&playback](const DirectoryRecord& record) {
        append_record(playback.writer, record);
    };
    ListingResult rest = convert_listing_part(entry, state.naming_mode, state.layout, {start, {}},
                                              playback.directory, append, playback.progress);
    if (start == 0) {
        playback.result = rest;
        return;
    }
    playback.result.records += rest.records;
    playback.result.malformed_records += rest.malformed_records;
    playback.result.error = rest.error;
    if (rest.read_from != playback.result.read_from)
        playback.result.read_from.reset();
}

// Plays the listing's parts back while they are usable, and converts the rest here.
void play_listing(AheadState& state, const ListingEntry& entry, Playback& playback)
{
    std::optional<FileStamp> named_file = plain_file_stamp(listing_file_name(entry.name));
    std::uint64_t start = 0;
    for (;;) {
        PartLog* log = nullptr;
        bool usable = false;
        {
            std::unique_lock lock(state.mutex);
            log = ready_front_log(state, lock, playback);
            usable = log && is_usable(state, *log, named_file, start);
        }
        if (log == nullptr)
            return;
        if (!usable) {
            settle_listing(state, state.next_to_take);
            convert_rest(state, entry, start, playback);
            return;
        }
        playback.records_without_directory = start > 0;
        playback.result.read_from = named_file;
        std::optional<ListingResult> part = play_part(state, *log, playback);
        if (!part)
            return;
        drop_front_log(state);
        if (part->error || !part->stopped_at) {
            playback.result.error = part->error;
            return;
        }
        start = *part->stopped_at;
    }
}

} // namespace

ListingResult play_next_listing(AheadState& state, TableWriter& writer,
                                const ProgressSink& progress)
{
    const ListingEntry& entry = state.listings[state.next_to_take];
    Playback playback{writer, progress, {}, false, {}};
    if (std::optional<RunError> error = run_error_of([&] { play_listing(state, entry, playback); }))
        playback.result.error = error;
    settle_listing(state, state.next_to_take);
    ++state.next_to_take;
    return playback.result;
}
