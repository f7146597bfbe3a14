// The part dispatcher of the conversion ahead: which parts it hands out, in which order, and
// that a stop ends a worker's wait for them.
#include "frontend/listings/part_dispatch.h"

#include "tests/support/temporary_directory.h"
#include "tests/support/waiting_call.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The part as "listing part/count", or "none".
std::string task_text(const std::optional<PartTask>& task)
{
    if (!task)
        return "none";
    return std::to_string(task->listing) + " " + std::to_string(task->part) + "/" +
           std::to_string(task->part_count);
}

} // namespace

TEST(PartDispatch, HandsOutEveryPartInListingOrderButNoneOfASettledListing)
{
    TemporaryDirectory directory;
    // With parts of 100 bytes, 250 bytes make three parts, 100 make one and 101 make two. DIR2 is
    // left out on purpose, and the files are found although the entries spell their names in lower
    // case.
    write_file("DIR1", std::string(250, 'x'));
    write_file("DIR3", std::string(100, 'x'));
    write_file("DIR4", std::string(101, 'x'));
    const std::vector<ListingEntry> listings = {{"dir1", 1}, {"dir2", 2}, {"dir3", 3}, {"dir4", 4}};
    PartDispatch dispatch;
    std::mutex mutex;
    count_every_part(dispatch, mutex, listings, 100, {});
    // Taken only now because the counting is handed the mutex itself, while next_part_task expects
    // a lock already held.
    std::unique_lock lock(mutex);
    auto next = [&] { return task_text(next_part_task(dispatch, lock, listings.size(), {})); };

    // A braced list evaluates its elements from left to right, so the two calls run in the order
    // of the results.
    Lines handed_out = {next(), next()};
    // Part 2 of listing 0 is still to come here and has to be skipped.
    settle_listing_parts(dispatch, 0);
    for (int part = 0; part < 3; ++part)
        handed_out.push_back(next());
    settle_listing_parts(dispatch, 3);
    handed_out.push_back(next());

    EXPECT_EQ(handed_out, (Lines{"0 0/3", "0 1/3", "1 0/1", "2 0/1", "3 0/2", "none"}))
        << "the parts left of a settled listing are not handed out; a missing listing has one";
}

TEST(PartDispatch, AStopEndsTheWaitForAListingNotYetCountedAndEveryCallAfter)
{
    TemporaryDirectory directory;
    PartDispatch dispatch;
    std::mutex mutex;
    std::stop_source stop;
    std::string taken = "not yet";
    // Nothing has been counted yet, so the call has no part to return and can end only through the
    // stop.
    std::jthread worker = start_call_that_may_wait(mutex, [&](std::unique_lock<std::mutex>& lock) {
        taken = task_text(next_part_task(dispatch, lock, 1, stop.get_token()));
    });

    stop.request_stop();
    // The join makes it sound to read taken below, which the worker writes.
    worker.join();
    count_every_part(dispatch, mutex, {{"dir1", 1}}, 100, stop.get_token());
    std::unique_lock lock(mutex);

    EXPECT_EQ(taken, "none");
    EXPECT_TRUE(dispatch.part_counts.empty()) << "the counting stopped too";
    EXPECT_EQ(task_text(next_part_task(dispatch, lock, 1, stop.get_token())), "none");
}
