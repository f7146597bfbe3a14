// The listing loop that both drivers run, with a sink that notes what it was told: which
// listings finished or failed, which were deleted, what the table holds after each.
#include "frontend/driver/listing_loop.h"

#include "common/table_layout.h"
#include "tests/listings/listing_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

std::string listing_of(const std::string& directory_name, const Lines& entries)
{
    Lines lines = channel1_header(directory_name);
    lines.insert(lines.end(), entries.begin(), entries.end());
    return listing_text(lines);
}

const std::string good_entry = entry_line("GOOD.ZIP", "10", "01-01-93", "good");

// The record count in the header of the table on disk.
std::uint32_t counted_records()
{
    std::string table = read_file(std::string(table_file_name));
    std::uint32_t count = 0;
    for (int byte = 3; byte >= 0; --byte)
        count = count << 8 | static_cast<std::uint8_t>(table[record_count_offset + byte]);
    return count;
}

// A sink that notes the ends of the listings, with the records the table's header counted
// at each.
struct NotingSink {
    Lines notes;
    ListingLoopSink sink{
        {},
        [this](const ListingEntry& entry) {
            notes.push_back(std::string(entry.name) + " finished, " +
                            std::to_string(counted_records()) + " counted");
        },
        [this](const ListingEntry& entry, const RunError& error) {
            notes.push_back(std::string(entry.name) + " entry " +
                            std::to_string(entry.entry_number) +
                            " failed: " + std::to_string(error.number));
        },
    };
};

RunOptions options_for(const Lines& listing_list, DeleteListings delete_listings)
{
    RunOptions options;
    options.listing_list = listing_list;
    options.first_directory_number = 3;
    options.delete_listings = delete_listings;
    return options;
}

} // namespace

TEST(ListingLoop, AnErrorSkipsTheRestOfItsListingAndTheLoopGoesOn)
{
    TemporaryDirectory directory;
    write_file("DIR3", listing_of("Three", {good_entry, good_entry}));
    write_file("DIR5", listing_of("Five", {good_entry, std::string(40000, 'x'), good_entry}));
    write_file("DIR6", listing_of("Six", {good_entry}));
    TableWriter writer = create_table();
    NotingSink noting;

    ListingLoopOutcome outcome = convert_listing_list(
        options_for({"dir3", "dir4", "dir5", "dir6"}, DeleteListings::yes), writer, noting.sink);

    EXPECT_EQ(noting.notes, (Lines{"dir3 finished, 2 counted", "dir4 entry 4 failed: 53",
                                   "dir5 entry 5 failed: 15", "dir6 finished, 4 counted"}));
    EXPECT_TRUE(outcome.format_error) << "from the overlong line";
    EXPECT_FALSE(file_exists("DIR3"));
    EXPECT_TRUE(file_exists("DIR5"));
    EXPECT_FALSE(file_exists("DIR6"));
    EXPECT_EQ(writer.record_count, 4);
}

TEST(ListingLoop, TheFormatErrorComesFromMalformedRecordsAndOverlongLines)
{
    struct Case {
        const char* what;
        std::string listing;
        bool format_error;
    };
    const Case cases[] = {
        {"well-formed records", listing_of("Area", {good_entry}), false},
        {"a malformed record", listing_of("Area", {good_entry, "SHORT.ZIP"}), true},
        {"an overlong line", listing_of("Area", {std::string(40000, 'x')}), true},
        {"a listing that ends inside its header", "one line\r\n", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TemporaryDirectory directory;
        write_file("DIR3", test.listing);
        TableWriter writer = create_table();
        NotingSink noting;
        EXPECT_EQ(
            convert_listing_list(options_for({"dir3"}, DeleteListings::no), writer, noting.sink)
                .format_error,
            test.format_error);
        EXPECT_TRUE(file_exists("DIR3"));
    }
}

// A table that loses its name while a listing is converted ends the run before that listing
// is deleted, and the listings after it are not touched.
TEST(ListingLoop, AnErrorThatEndsTheRunLeavesTheListingAndTheOnesAfterIt)
{
    TemporaryDirectory directory;
    write_file("DIR3", listing_of("Three", {good_entry}));
    write_file("DIR4", listing_of("Four", {good_entry}));
    TableWriter writer = create_table();
    NotingSink noting;
    noting.sink.progress.header_read = [](const CurrentDirectory& header, std::uint32_t) {
        if (header.name == "Three")
            std::rename(std::string(table_file_name).c_str(), "MOVED.DBF");
    };

    std::optional<RunError> ending_error =
        convert_listing_list(options_for({"dir3", "dir4"}, DeleteListings::yes), writer,
                             noting.sink)
            .ending_error;

    ASSERT_TRUE(ending_error) << "the run went on";
    EXPECT_EQ(ending_error->number, error_number::file_access_error);
    EXPECT_EQ(ending_error->file_name, table_file_name);

    EXPECT_TRUE(noting.notes.empty());
    EXPECT_TRUE(file_exists("DIR3"));
    EXPECT_TRUE(file_exists("DIR4"));
    EXPECT_EQ(writer.record_count, 1);
}

// The board appends to a listing after it was read, or while it is read, in one piece or in
// parts on workers: the listing is kept with the appended line, its records stay in the table,
// and the loop goes on.
TEST(ListingLoop, AListingThatChangedSinceItWasReadIsKeptAndTheLoopGoesOn)
{
    struct Case {
        const char* what;
        ConversionThreads threads;
        bool while_read; // appended as its header is shown, else once it is finished
    };
    const ConversionThreads in_parts{2, 512};
    const Case cases[] = {
        {"after the read, alone", {}, false},
        {"after the read, in parts", in_parts, false},
        {"while read, alone", {}, true},
        {"while read, in parts", in_parts, true},
    };
    const std::string appended = entry_line("LATE.ZIP", "10", "01-01-93", "late upload");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TemporaryDirectory directory;
        write_file("DIR3", listing_of("Three", {good_entry}));
        write_file("DIR4", listing_of("Four", Lines(20, good_entry)));
        write_file("DIR5", listing_of("Five", {good_entry}));
        TableWriter writer = create_table();
        NotingSink noting;
        auto append_to_four = [&] { append_to_file("DIR4", appended + "\r\n"); };
        noting.sink.progress.header_read = [&](const CurrentDirectory& header, std::uint32_t) {
            if (test.while_read && header.name == "Four")
                append_to_four();
        };
        auto note_finished = noting.sink.listing_finished;
        noting.sink.listing_finished = [&](const ListingEntry& entry) {
            note_finished(entry);
            if (!test.while_read && entry.name == "dir4")
                append_to_four();
        };

        convert_listing_list(options_for({"dir3", "dir4", "dir5"}, DeleteListings::yes), writer,
                             noting.sink, test.threads);

        ASSERT_GE(noting.notes.size(), 3u);
        EXPECT_EQ(noting.notes[2], "dir4 entry 4 failed: 55");
        EXPECT_EQ(noting.notes.back(),
                  "dir5 finished, " + std::to_string(writer.record_count) + " counted");
        EXPECT_GE(writer.record_count, 22);
        EXPECT_NE(read_file("DIR4").find(appended), std::string::npos);
        EXPECT_EQ(names_in("."), (Lines{"BBS_DIRS.DBF", "DIR4"}));
    }
}
