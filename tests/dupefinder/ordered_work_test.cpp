#include "dupefinder/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {
struct WorkCase {
    std::size_t pieces;
    int workers;
    std::size_t slots;
};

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
        std::atomic<std::size_t> taken{0};
        std::atomic<bool> made_too_early{false};
        std::vector<std::size_t> taken_pieces;
        make_and_take_in_order(
            work.pieces, work.workers, work.slots,
            [&](std::size_t piece, std::size_t slot) {
                if (piece >= taken + work.slots || slot != piece % work.slots)
                    made_too_early = true;
                slots[slot] = piece;
            },
            [&](std::size_t slot) {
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
                return slots[slot] != 6;
            });
        EXPECT_EQ(taken_pieces, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
    }
}
} // namespace
