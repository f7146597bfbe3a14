#include "dupefinder/ordered_work.h"

#include "platform/background_thread.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// The state that the workers and the calling thread share, each field under the mutex.
struct OrderedPieces {
    std::size_t piece_count = 0;
    std::size_t slot_count = 0;
    std::mutex mutex;
    std::condition_variable piece_made; // the calling thread waits on it
    std::condition_variable slot_freed; // the workers wait on it
    std::size_t next_to_make = 0;
    std::size_t next_to_take = 0;
    std::vector<bool> slot_made; // the slot's piece is made and not yet taken
    bool ended = false;          // no later piece is taken
    std::exception_ptr failure;  // a worker's, which ends the work on the calling thread
};

// A worker's exception ends the work: no piece is made after it, and the calling thread, which
// may be waiting for the piece that failed, throws it.
void end_by_failure(OrderedPieces& pieces, std::exception_ptr failure)
{
    std::lock_guard lock(pieces.mutex);
    if (!pieces.failure)
        pieces.failure = std::move(failure);
    pieces.ended = true;
    pieces.slot_freed.notify_all();
    pieces.piece_made.notify_one();
}

// A worker: takes the next piece to make while its slot is free, until none is left.
void make_pieces(OrderedPieces& pieces,
                 const std::function<void(std::size_t piece, std::size_t slot)>& make)
{
    std::unique_lock lock(pieces.mutex);
    while (true) {
        pieces.slot_freed.wait(lock, [&] {
            return pieces.ended || pieces.next_to_make == pieces.piece_count ||
                   pieces.next_to_make < pieces.next_to_take + pieces.slot_count;
        });
        if (pieces.ended || pieces.next_to_make == pieces.piece_count)
            return;
        std::size_t piece = pieces.next_to_make++;
        std::size_t slot = piece % pieces.slot_count;
        lock.unlock();
        try {
            make(piece, slot);
        } catch (...) {
            end_by_failure(pieces, std::current_exception());
            return;
        }
        lock.lock();
        pieces.slot_made[slot] = true;
        pieces.piece_made.notify_one();
    }
}

// Ends the work on every way out of the calling thread, so that no worker waits on.
class EndOnExit {
  public:
    explicit EndOnExit(OrderedPieces& pieces) : pieces_(pieces) {}
    EndOnExit(const EndOnExit&) = delete;
    EndOnExit& operator=(const EndOnExit&) = delete;
    ~EndOnExit()
    {
        std::lock_guard lock(pieces_.mutex);
        pieces_.ended = true;
        pieces_.slot_freed.notify_all();
    }

  private:
    OrderedPieces& pieces_;
};

void take_pieces(OrderedPieces& pieces, const std::function<bool(std::size_t slot)>& take)
{
    for (std::size_t piece = 0; piece < pieces.piece_count; ++piece) {
        std::size_t slot = piece % pieces.slot_count;
        {
            std::unique_lock lock(pieces.mutex);
            pieces.piece_made.wait(lock, [&] { return pieces.slot_made[slot] || pieces.failure; });
            if (pieces.failure)
                std::rethrow_exception(pieces.failure);
        }
        bool go_on = take(slot);
        std::lock_guard lock(pieces.mutex);
        pieces.slot_made[slot] = false;
        pieces.next_to_take = piece + 1;
        pieces.slot_freed.notify_one(); // one more piece may be made
        if (!go_on)
            return;
    }
}

// Without workers: each piece made just before it is taken, in the only slot.
void make_and_take_one_by_one(std::size_t piece_count,
                              const std::function<void(std::size_t piece, std::size_t slot)>& make,
                              const std::function<bool(std::size_t slot)>& take)
{
    for (std::size_t piece = 0; piece < piece_count; ++piece) {
        make(piece, 0);
        if (!take(0))
            return;
    }
}
} // namespace

void make_and_take_in_order(std::size_t piece_count, int worker_count, std::size_t slot_count,
                            const std::function<void(std::size_t piece, std::size_t slot)>& make,
                            const std::function<bool(std::size_t slot)>& take)
{
    OrderedPieces pieces;
    pieces.piece_count = piece_count;
    pieces.slot_count = slot_count;
    pieces.slot_made.assign(slot_count, false);
    std::vector<std::jthread> workers; // joined after the work has ended
    workers.reserve(static_cast<std::size_t>(std::max(worker_count, 0)));
    EndOnExit end(pieces);
    for (int worker = 0; worker < worker_count; ++worker) {
        std::jthread thread = start_background_thread([&] { make_pieces(pieces, make); });
        if (thread.joinable())
            workers.push_back(std::move(thread));
    }
    if (workers.empty())
        make_and_take_one_by_one(piece_count, make, take);
    else
        take_pieces(pieces, take);
}
