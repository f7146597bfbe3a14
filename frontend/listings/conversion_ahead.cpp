#include "frontend/listings/conversion_ahead.h"

#include "frontend/listings/ahead_playback.h"
#include "frontend/listings/ahead_state.h"
#include "platform/background_thread.h"
#include "platform/processor_cores.h"

#include <algorithm>

namespace {

// Beyond some eight workers the one writer is the limit; the cap also keeps the read-ahead
// within some 5 MiB (two segments and a read block a worker) on a machine of any size.
constexpr int most_workers = 8;

// The first failure of a thread ends the read-ahead: every thread stops, and the writer ends
// the listing it waits for with it.
void end_by_failure(AheadState& state, std::exception_ptr failure)
{
    {
        std::lock_guard lock(state.mutex);
        if (!state.failure)
            state.failure = std::move(failure);
    }
    state.stop.request_stop();
    state.writer_wakeup.notify_all();
}

// A thread's work; an exception of it ends the read-ahead.
template <typename Work> void run_thread(AheadState& state, const Work& work)
{
    try {
        work();
    } catch (...) {
        end_by_failure(state, std::current_exception());
    }
}

// The next part for the worker, its log queued for the writer in listing order; none when
// every listing is handed out or the read-ahead stops.
std::shared_ptr<PartLog> take_part(AheadState& state, SegmentChannel& channel)
{
    std::unique_lock lock(state.mutex);
    std::optional<PartTask> task =
        next_part_task(state.dispatch, lock, state.listings.size(), state.stop.get_token());
    if (!task)
        return nullptr;
    return state.logs.emplace_back(std::make_shared<PartLog>(*task, channel));
}

// Hands the full segment on to the part's log and returns an empty one, waiting while both of
// the worker's segments wait to be played back; none once the part is given up.
LogSegment* hand_on_segment(AheadState& state, PartLog& log, LogSegment* full)
{
    std::unique_lock lock(state.mutex);
    if (full) {
        log.segments.push_back(full);
        state.writer_wakeup.notify_one();
    }
    return take_free_segment(log.channel, lock, log.give_up.get_token());
}

void note_start(AheadState& state, PartLog& log, std::uint64_t start)
{
    std::lock_guard lock(state.mutex);
    log.start = start;
}

void note_opened(AheadState& state, PartLog& log, const FileStamp& stamp)
{
    std::lock_guard lock(state.mutex);
    log.stamp = stamp;
}

// The part's start and end, found from the bytes around its nominal offsets; none when its
// start cannot be found.
std::optional<ListingPart> find_part(const AheadState& state, const PartTask& task)
{
    const ListingEntry& entry = state.listings[task.listing];
    auto cut = [&](int part) {
        return find_part_cut(entry.name, static_cast<std::uint64_t>(part) * state.part_bytes,
                             state.naming_mode, state.layout);
    };
    ListingPart part;
    if (task.part > 0) {
        std::optional<std::uint64_t> start = cut(task.part);
        if (!start)
            return std::nullopt;
        part.start = *start;
    }
    if (task.part + 1 < task.part_count)
        part.end = cut(task.part + 1);
    return part;
}

// The part is done: its last segment handed on, or given back when it holds nothing.
void finish_part(AheadState& state, PartLog& log, LogSegment* last, ListingResult result)
{
    std::lock_guard lock(state.mutex);
    if (last && (last->records > 0 || !last->marks.empty()))
        log.segments.push_back(last);
    else if (last)
        give_back_segment(log.channel, last);
    log.result = std::move(result);
    state.writer_wakeup.notify_one();
}

void convert_part(AheadState& state, PartLog& log)
{
    std::stop_callback give_up_with_the_read_ahead(state.stop.get_token(),
                                                   [&log] { log.give_up.request_stop(); });
    LogWriting writing{
        nullptr, [&state, &log](LogSegment* full) { return hand_on_segment(state, log, full); },
        false};
    RecordSink records = record_log_sink(writing);
    ProgressSink progress = progress_log_sink(writing);
    progress.listing_opened = [&state, &log](const FileStamp& stamp) {
        note_opened(state, log, stamp);
    };
    ListingResult result;
    if (std::optional<ListingPart> part = find_part(state, log.task)) {
        note_start(state, log, part->start);
        result =
            convert_listing_part(state.listings[log.task.listing], state.naming_mode, state.layout,
                                 *part, {}, records, progress, log.give_up.get_token());
    }
    finish_part(state, log, writing.segment, std::move(result));
}

void run_worker(AheadState& state, SegmentChannel& channel)
{
    while (std::shared_ptr<PartLog> log = take_part(state, channel))
        convert_part(state, *log);
}

} // namespace

AheadState::AheadState(std::vector<ListingEntry> listings_to_convert, NamingMode mode,
                       const HeaderLayout& header_layout,
                       const ConversionThreads& threads_asked_for,
                       std::optional<FileStamp> table_stamp)
    : listings(std::move(listings_to_convert)), naming_mode(mode), layout(header_layout),
      part_bytes(threads_asked_for.part_bytes), table(std::move(table_stamp)),
      channels(static_cast<std::size_t>(threads_asked_for.workers))
{
}

AheadState::~AheadState()
{
    stop.request_stop();
    threads.clear();
}

ConversionThreads conversion_threads_for_this_machine()
{
    ConversionThreads threads;
    threads.workers = std::min(usable_processor_cores() - 1, most_workers);
    return threads;
}

ConversionAhead::ConversionAhead() = default;
ConversionAhead::ConversionAhead(ConversionAhead&&) noexcept = default;
ConversionAhead& ConversionAhead::operator=(ConversionAhead&&) noexcept = default;
ConversionAhead::~ConversionAhead() = default;

ConversionAhead start_conversion_ahead(std::vector<ListingEntry> listings, NamingMode naming_mode,
                                       const HeaderLayout& layout, const ConversionThreads& threads,
                                       const TableWriter& table)
{
    ConversionAhead ahead;
    ahead.state = std::make_unique<AheadState>(std::move(listings), naming_mode, layout, threads,
                                               file_stamp(table.file));
    AheadState& state = *ahead.state;
    std::jthread counting = start_background_thread([&state] {
        run_thread(state, [&state] {
            count_every_part(state.dispatch, state.mutex, state.listings, state.part_bytes,
                             state.stop.get_token());
        });
    });
    if (!counting.joinable())
        return {};
    state.threads.push_back(std::move(counting));
    for (SegmentChannel& channel : state.channels) {
        std::jthread thread = start_background_thread([&state, &channel] {
            run_thread(state, [&state, &channel] { run_worker(state, channel); });
        });
        if (thread.joinable())
            state.threads.push_back(std::move(thread));
    }
    // A worker whose thread did not start takes no part; without any the writer converts every
    // listing itself.
    if (state.threads.size() == 1)
        return {};
    return ahead;
}

ListingResult take_converted_listing(ConversionAhead& ahead, TableWriter& writer,
                                     const ProgressSink& progress)
{
    return play_next_listing(*ahead.state, writer, progress);
}
