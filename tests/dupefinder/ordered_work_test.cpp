/*
 * Checks make_and_take_in_order from the outside, through the two callbacks it is given: one makes
 * a piece into a slot, the other takes a slot and says whether the work goes on. The making
 * callback stores the piece's number in a vector that both callbacks share, so the taking callback
 * can record which piece it got. The recorded order is then compared with the counting order 0, 1,
 * 2 and so on. The cases of work_cases serve the tests of a full run, an early end and a failing
 * piece, while one test limits the threads instead.
 */
#include "dupefinder/ordered_work.h"

#include "tests/support/thread_room.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {
struct WorkCase {
    std::size_t pieces;
    int workers;
    std::size_t slots;
};

// The edges are no pieces, no workers, fewer pieces than workers, and fewer slots than workers, as
// with 7 workers on 3 slots.
const WorkCase work_cases[] = {
    {0, 3, 6},   {1, 0, 1},   {100, 0, 1},  {1, 4, 8},
    {100, 1, 1}, {100, 1, 2}, {1000, 7, 3}, {1000, 14, 28},
};

// Each slot holds the number of the piece made into it.
TEST(OrderedWork, TakesEveryPieceOnceInOrderNeverMoreThanTheSlotsAhead)
{
    for (const WorkCase& work : work_cases) {
        SCOPED_TRACE(testing::Message() << work.pieces << " pieces, " << work.workers
                                        << " workers, " << work.slots << " slots");
        std::vector<std::size_t> slots(work.slots);
        // The making callback may run on several threads at once, so what it reads and sets
        // besides its own slot is atomic.
        std::atomic<std::size_t> taken{0};
        std::atomic<bool> made_too_early{false};
        std::vector<std::size_t> taken_pieces;
        make_and_take_in_order(
            work.pieces, work.workers, work.slots,
            [&](std::size_t piece, std::size_t slot) {
                // With 3 slots and 5 pieces taken, pieces 5, 6 and 7 may be made; piece 8 would go
                // to slot 2 over piece 5, which is not yet taken.
                if (piece >= taken + work.slots || slot != piece % work.slots)
                    made_too_early = true;
                slots[slot] = piece;
            },
            [&](std::size_t slot) {
                // The slot is read before the count rises, because a higher count allows a new
                // piece into that slot.
                taken_pieces.push_back(slots[slot]);
                ++taken;
                return true;
            });
        std::vector<std::size_t> in_order(work.pieces);
        for (std::size_t piece = 0; piece < work.pieces; ++piece)
            in_order[piece] = piece;
        EXPECT_EQ(taken_pieces, in_order);
        EXPECT_FALSE(made_too_early);
    }
}

TEST(OrderedWork, TakesNoPieceAfterTheOneThatEndsTheWork)
{
    for (const WorkCase& work : work_cases) {
        // A case of 0 or 1 pieces does not reach piece 6, which ends the work.
        if (work.pieces < 10)
            continue;
        SCOPED_TRACE(testing::Message() << work.workers << " workers");
        std::vector<std::size_t> slots(work.slots);
        std::vector<std::size_t> taken_pieces;
        make_and_take_in_order(
            work.pieces, work.workers, work.slots,
            [&](std::size_t piece, std::size_t slot) { slots[slot] = piece; },
            [&](std::size_t slot) {
                taken_pieces.push_back(slots[slot]);
                // Piece 6 is recorded before the answer is false, so it is the last one expected.
                return slots[slot] != 6;
            });
        EXPECT_EQ(taken_pieces, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
    }
}

// The pieces taken, each slot holding the number of the piece made into it.
std::vector<std::size_t> pieces_taken(std::size_t pieces, int workers, std::size_t slots)
{
    std::vector<std::size_t> slot_pieces(slots);
    std::vector<std::size_t> taken;
    make_and_take_in_order(
        pieces, workers, slots,
        [&](std::size_t piece, std::size_t slot) { slot_pieces[slot] = piece; },
        [&](std::size_t slot) {
            taken.push_back(slot_pieces[slot]);
            return true;
        });
    return taken;
}

TEST(OrderedWork, WithRoomForFewerWorkersOrNoneEveryPieceIsTakenInOrder)
{
    // In this style the child process runs the test program anew instead of going on from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::vector<std::size_t> in_order(1000);
    for (std::size_t piece = 0; piece < in_order.size(); ++piece)
        in_order[piece] = piece;
    for (int room : {0, 1, 3}) {
        SCOPED_TRACE(room);
        // The limit on threads stays in the child process, and the exit code carries the result of
        // the comparison back to the parent.
        EXPECT_EXIT(
            {
                leave_room_for_threads(room);
                std::exit(pieces_taken(in_order.size(), 7, 14) == in_order ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
}

// The calling thread may be waiting for the very piece that failed.
TEST(OrderedWork, APieceThatFailsOnAWorkerEndsTheWorkWithItsException)
{
    for (const WorkCase& work : work_cases) {
        if (work.pieces < 10 || work.workers == 0)
            continue;
        SCOPED_TRACE(testing::Message() << work.workers << " workers");
        std::vector<std::size_t> slots(work.slots);
        std::vector<std::size_t> taken_pieces;
        EXPECT_THROW(make_and_take_in_order(
                         work.pieces, work.workers, work.slots,
                         [&](std::size_t piece, std::size_t slot) {
                             if (piece == 6)
                                 throw std::runtime_error("piece failed");
                             slots[slot] = piece;
                         },
                         [&](std::size_t slot) {
                             taken_pieces.push_back(slots[slot]);
                             return true;
                         }),
                     std::runtime_error);
        // Piece 6 is not made, so at most pieces 0 to 5 can be taken. How many of them are is left
        // open, but those taken must be the first ones, in order.
        EXPECT_LE(taken_pieces.size(), 6u);
        for (std::size_t index = 0; index < taken_pieces.size(); ++index)
            EXPECT_EQ(taken_pieces[index], index);
    }
}
} // namespace
