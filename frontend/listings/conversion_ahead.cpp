#include "frontend/listings/conversion_ahead.h"

#include "frontend/listings/conversion_log.h"
#include "frontend/listings/listing_reader.h"
#include "platform/background_thread.h"
#include "platform/processor_cores.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

namespace {

// A part of a listing, as the workers take them: in listing order, the parts of a listing in
// their order.
struct PartTask {
    std::size_t listing = 0;
    int part = 0;
};

struct Worker {
    std::array<LogSegment, 2> segments;
    std::vector<LogSegment*> free_segments; // guarded by the state's mutex
    // A segment given back, the worker's part given up, the end.
    std::condition_variable wakeup;
};

// What a worker makes of a part, as the writer finds it. Guarded by the state's mutex.
struct PartLog {
    PartTask task;
    int part_count = 0; // of the listing
    Worker* worker = nullptr;
    std::optional<std::uint64_t> start;  // none: the part found no start
    std::optional<FileStamp> stamp;      // of the file read; none: none was opened
    std::deque<LogSegment*> segments;    // handed on, not yet played back
    std::optional<ListingResult> result; // the part is done
};

// Beyond some eight workers the one writer is the limit; the cap also keeps the read-ahead
// within some 5 MiB (two segments and a read block a worker) on a machine of any size.
constexpr int most_workers = 8;

// The workers end when the writer's conversion ends.
struct ConversionStopped {};
// A worker gives up a part of a listing whose log the writer no longer takes.
struct PartGivenUp {};

} // namespace

struct AheadState {
    std::vector<ListingEntry> listings;
    NamingMode naming_mode;
    HeaderLayout layout;
    std::uint64_t part_bytes;
    std::optional<FileStamp> table;
    std::size_t next_to_take = 0; // the writer's next listing; the writer's alone

    std::mutex mutex;
    std::condition_variable writer_wakeup; // a segment handed on, a part done
    std::condition_variable task_wakeup;   // a listing's parts counted, the end
    std::deque<PartLog> logs;     // taken by workers, not yet by the writer, in listing order
    std::vector<int> part_counts; // of the listings counted so far, in their order
    PartTask next_task;
    std::size_t settled_listings = 0; // the writer takes no more of these listings' logs
    bool stopping = false;
    std::exception_ptr failure; // of a worker or of the counting: it ends the read-ahead
    std::vector<Worker> workers;

    std::vector<std::jthread> threads; // last: they end before the rest goes

    ~AheadState();
};

namespace {

void wake_every_worker(AheadState& state)
{
    state.task_wakeup.notify_all();
    for (Worker& worker : state.workers)
        worker.wakeup.notify_all();
}

} // namespace

AheadState::~AheadState()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake_every_worker(*this);
    threads.clear();
}

namespace {

// A worker's or the counting's exception ends the read-ahead: the workers stop, and the writer
// raises it where it waits.
void end_by_failure(AheadState& state, std::exception_ptr failure)
{
    {
        std::lock_guard lock(state.mutex);
        if (!state.failure)
            state.failure = std::move(failure);
        state.stopping = true;
    }
    wake_every_worker(state);
    state.writer_wakeup.notify_all();
}

// The failure as the run-time error that ends the run on the writer's thread.
[[noreturn]] void raise_failure(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        raise_run_error(error_number::out_of_memory);
    } catch (...) {
        raise_run_error(error_number::internal_error);
    }
}

// The next part for a worker, in listing order; none when every listing is taken. A listing
// is taken once its parts are counted.
PartLog* take_part(AheadState& state, Worker& worker)
{
    std::unique_lock lock(state.mutex);
    PartTask& next = state.next_task;
    for (;;) {
        if (state.stopping)
            throw ConversionStopped{};
        if (next.listing < state.settled_listings)
            next = {state.settled_listings, 0};
        if (next.listing == state.listings.size())
            return nullptr;
        if (next.listing >= state.part_counts.size()) {
            state.task_wakeup.wait(lock);
            continue;
        }
        if (next.part < state.part_counts[next.listing])
            break;
        next = {next.listing + 1, 0};
    }
    PartLog& log = state.logs.emplace_back();
    log.task = next;
    log.part_count = state.part_counts[next.listing];
    log.worker = &worker;
    ++next.part;
    return &log;
}

// Counts the parts of every listing in turn by its size, ahead of the workers: one for a
// listing that is not there. Each listing counted wakes one worker that waits for it, which
// keeps the counting quick while many wait at the start; the last wakes them all.
void count_every_part(AheadState& state)
{
    for (const ListingEntry& entry : state.listings) {
        std::optional<std::uint64_t> size_bytes = file_size(listing_file_name(entry.name));
        int part_count = static_cast<int>(std::max<std::uint64_t>(
            1, (size_bytes.value_or(0) + state.part_bytes - 1) / state.part_bytes));
        std::lock_guard lock(state.mutex);
        if (state.stopping)
            return;
        state.part_counts.push_back(part_count);
        state.task_wakeup.notify_one();
    }
    state.task_wakeup.notify_all();
}

void count_parts(AheadState& state)
{
    try {
        count_every_part(state);
    } catch (...) {
        end_by_failure(state, std::current_exception());
    }
}

bool is_given_up(const AheadState& state, const PartTask& task)
{
    return task.listing < state.settled_listings;
}

// Hands the full segment on to the part's log and returns an empty one, waiting while both of
// the worker's segments wait to be played back.
LogSegment* hand_on_segment(AheadState& state, PartLog& log, LogSegment* full)
{
    std::unique_lock lock(state.mutex);
    if (full) {
        log.segments.push_back(full);
        state.writer_wakeup.notify_one();
    }
    Worker& worker = *log.worker;
    worker.wakeup.wait(lock, [&] {
        return state.stopping || is_given_up(state, log.task) || !worker.free_segments.empty();
    });
    if (state.stopping)
        throw ConversionStopped{};
    if (is_given_up(state, log.task))
        throw PartGivenUp{};
    LogSegment* segment = worker.free_segments.back();
    worker.free_segments.pop_back();
    clear(*segment);
    return segment;
}

void note_opened(AheadState& state, PartLog& log, const FileStamp& stamp)
{
    std::lock_guard lock(state.mutex);
    log.stamp = stamp;
}

// The part's start and end, found from the bytes around its nominal offsets; none when its
// start cannot be found.
std::optional<ListingPart> find_part(const AheadState& state, const PartTask& task, int part_count)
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
    if (task.part + 1 < part_count)
        part.end = cut(task.part + 1);
    return part;
}

void finish_part(AheadState& state, PartLog& log, LogSegment* last, ListingResult result)
{
    std::lock_guard lock(state.mutex);
    if (last && (last->records > 0 || !last->marks.empty()))
        log.segments.push_back(last);
    else if (last)
        log.worker->free_segments.push_back(last);
    log.result = std::move(result);
    state.writer_wakeup.notify_one();
}

void convert_part(AheadState& state, PartLog& log)
{
    LogWriting writing{
        nullptr, [&state, &log](LogSegment* full) { return hand_on_segment(state, log, full); }};
    RecordSink records = record_log_sink(writing);
    ProgressSink progress = progress_log_sink(writing);
    progress.listing_opened = [&state, &log](const FileStamp& stamp) {
        note_opened(state, log, stamp);
    };
    const ListingEntry& entry = state.listings[log.task.listing];
    ListingResult result;
    try {
        if (std::optional<ListingPart> part = find_part(state, log.task, log.part_count)) {
            {
                std::lock_guard lock(state.mutex);
                log.start = part->start;
            }
            result = convert_listing_part(entry, state.naming_mode, state.layout, *part, {},
                                          records, progress);
        }
    } catch (const PartGivenUp&) {
    }
    finish_part(state, log, writing.segment, std::move(result));
}

void run_worker(AheadState& state, Worker& worker)
{
    try {
        while (PartLog* log = take_part(state, worker))
            convert_part(state, *log);
    } catch (const ConversionStopped&) {
    } catch (...) {
        end_by_failure(state, std::current_exception());
    }
}

// The writer's side.

// The first part log, once it has a segment to play back or is done; the read-ahead's failure
// instead, once there is one.
PartLog& first_log(AheadState& state, std::unique_lock<std::mutex>& lock)
{
    state.writer_wakeup.wait(lock, [&] {
        return state.failure || (!state.logs.empty() && (!state.logs.front().segments.empty() ||
                                                         state.logs.front().result));
    });
    if (state.failure)
        raise_failure(state.failure);
    return state.logs.front();
}

// Gives the segment back to its worker, which the caller wakes.
void give_back(PartLog& log, LogSegment* segment)
{
    log.worker->free_segments.push_back(segment);
}

// The writer takes no more of the listing's logs: the parts still being converted are given
// up, and every log of the listing is dropped. After a failure the logs stay for the end.
void settle_listing(AheadState& state, std::size_t listing)
{
    std::unique_lock lock(state.mutex);
    state.settled_listings = listing + 1;
    if (!state.logs.empty() && state.logs.front().task.listing == listing)
        wake_every_worker(state);
    while (!state.logs.empty() && state.logs.front().task.listing == listing) {
        state.writer_wakeup.wait(
            lock, [&] { return state.failure || state.logs.front().result.has_value(); });
        if (state.failure)
            return;
        PartLog& log = state.logs.front();
        for (LogSegment* segment : log.segments)
            give_back(log, segment);
        log.worker->wakeup.notify_one();
        state.logs.pop_front();
    }
}

// Whether the part's log is the conversion that the writer would make now: of the file that
// the name names now, unchanged since it was opened, not the table, and starting where the
// part before it stopped.
bool is_usable(const AheadState& state, const PartLog& log,
               const std::optional<FileStamp>& named_file, std::uint64_t start)
{
    bool is_table = log.stamp && state.table && log.stamp->same_file(*state.table);
    return log.stamp && log.stamp == named_file && !is_table && log.start == start;
}

void give_back_played(AheadState& state, PartLog& log, LogSegment* segment)
{
    {
        std::lock_guard lock(state.mutex);
        give_back(log, segment);
    }
    log.worker->wakeup.notify_one();
}

// Plays the part's segments back as they come; its result once it is done.
ListingResult play_part(AheadState& state, PartLog& log, Playback& playback)
{
    for (;;) {
        LogSegment* segment = nullptr;
        {
            std::unique_lock lock(state.mutex);
            first_log(state, lock);
            if (log.segments.empty())
                return *log.result;
            segment = log.segments.front();
            log.segments.pop_front();
        }
        try {
            play_back(*segment, playback);
        } catch (...) {
            give_back_played(state, log, segment);
            throw;
        }
        give_back_played(state, log, segment);
    }
}

void drop_first_log(AheadState& state)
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
        {
            std::unique_lock lock(state.mutex);
            log = &first_log(state, lock);
        }
        if (!is_usable(state, *log, named_file, start)) {
            settle_listing(state, state.next_to_take);
            convert_rest(state, entry, start, playback);
            return;
        }
        playback.records_without_directory = start > 0;
        playback.result.read_from = named_file;
        ListingResult part = play_part(state, *log, playback);
        drop_first_log(state);
        if (part.error || !part.stopped_at) {
            playback.result.error = part.error;
            return;
        }
        start = *part.stopped_at;
    }
}

} // namespace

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
    ahead.state = std::make_unique<AheadState>();
    AheadState& state = *ahead.state;
    state.listings = std::move(listings);
    state.naming_mode = naming_mode;
    state.layout = layout;
    state.part_bytes = threads.part_bytes;
    state.table = file_stamp(table.file);
    state.workers = std::vector<Worker>(static_cast<std::size_t>(threads.workers));
    state.threads.reserve(state.workers.size() + 1);
    std::jthread counting = start_background_thread([&state] { count_parts(state); });
    if (!counting.joinable())
        return {};
    state.threads.push_back(std::move(counting));
    for (Worker& worker : state.workers) {
        for (LogSegment& segment : worker.segments)
            worker.free_segments.push_back(&segment);
        std::jthread thread =
            start_background_thread([&state, &worker] { run_worker(state, worker); });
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
    AheadState& state = *ahead.state;
    const ListingEntry& entry = state.listings[state.next_to_take];
    Playback playback{writer, progress, {}, false, {}};
    try {
        play_listing(state, entry, playback);
    } catch (const RunError& error) {
        playback.result.error = error;
    }
    settle_listing(state, state.next_to_take);
    ++state.next_to_take;
    return playback.result;
}
