#pragma once
// Work split into pieces that worker threads make and the calling thread takes in their order,
// a bounded number of pieces ahead.

#include <cstddef>
#include <functional>

// Makes pieces 0 to piece_count - 1 on worker_count threads and takes them on the calling
// thread one by one in that order. Each piece is made into one of slot_count (at least 1) slots,
// its number modulo slot_count: make(piece, slot) fills the slot on a worker, take(slot) uses it on
// the calling thread, and a slot is filled anew only once its piece has been taken. When take
// returns false no later piece is taken. Without workers the calling thread makes each piece
// just before it takes it, in its only slot; a worker whose thread cannot be started leaves
// fewer, down to none. An exception of make on a worker ends the work and is thrown on the
// calling thread.
void make_and_take_in_order(std::size_t piece_count, int worker_count, std::size_t slot_count,
                            const std::function<void(std::size_t piece, std::size_t slot)>& make,
                            const std::function<bool(std::size_t slot)>& take);
