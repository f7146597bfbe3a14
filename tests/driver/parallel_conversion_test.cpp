// The listing loop with workers that convert the listings ahead against the same loop without
// them: the same table, screen, reports and files left, on the example sets, on very many
// listings, on one-file listings cut into parts anywhere, on listings that change or go while
// they are read ahead, on a disk that fills up at a given listing, and on a machine with room
// for fewer threads.
#include "frontend/listings/listing_reader.h"
#include "tests/driver/loop_run.h"
#include "tests/listings/listing_fixture.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/thread_room.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

ListingSet example_set(const char* folder, RunOptions options)
{
    return [=] {
        namespace fs = std::filesystem;
        for (const fs::directory_entry& file :
             fs::directory_iterator(fs::path(EXAMPLES_DIRECTORY) / folder))
            fs::copy_file(file.path(), file.path().filename());
        RunOptions taken = options;
        if (taken.naming_mode == NamingMode::names)
            taken.listing_list = scan_names_mode_listings();
        return taken;
    };
}

const std::vector<ConversionThreads> usual_ways = {{3, 256 * 1024}, {3, 64}, {1, 700}};

} // namespace

TEST(ParallelConversion, TheExampleSetsConvertAsWithoutWorkers)
{
    constexpr HeaderLayout boards_layout{13, 10, 30, 0};
    const std::pair<const char*, RunOptions> sets[] = {
        {"dirs", options_of(NamingMode::dir_numbers, dir_listings(13))},
        {"wolkin", options_of(NamingMode::dir_numbers, dir_listings(4), wolkin_layout)},
        {"names", options_of(NamingMode::names, {})},
        {"one-file", options_of(NamingMode::one_file, {"pcbfiles.lst"})},
        {"boards", options_of(NamingMode::dir_numbers, dir_listings(3), boards_layout)},
    };
    for (const auto& [folder, options] : sets) {
        SCOPED_TRACE(folder);
        expect_the_same_with_workers(example_set(folder, options), usual_ways);
    }
}

namespace {

// The entry line of the file numbered so; every seventh one malformed, ending after its size.
std::string numbered_entry(int number)
{
    std::string name = "F" + std::to_string(number) + ".ZIP";
    std::string size = std::to_string(1000 + number * 37);
    if (number % 7 == 3)
        return entry_line(name, size, "", "").substr(0, 21);
    return entry_line(name, size,
                      "0" + std::to_string(1 + number % 9) + "-1" + std::to_string(number % 10) +
                          "-93",
                      "file number " + std::to_string(number));
}

Lines numbered_entries(int first, int count)
{
    Lines entries;
    for (int number = first; number < first + count; ++number) {
        entries.push_back(numbered_entry(number));
        if (number % 4 == 0)
            entries.push_back("                                 | continued");
    }
    return entries;
}

// The area's listing: its header lines, then its entries.
std::string area_listing(Lines lines, int area, int entries)
{
    Lines body = numbered_entries(area * 100, entries);
    lines.insert(lines.end(), body.begin(), body.end());
    return listing_text(lines);
}

std::string dir_listing(int area, int entries)
{
    return area_listing(channel1_header("Area " + std::to_string(area)), area, entries);
}

} // namespace

// Listings of every kind among 999: missing ones, one that ends inside its header, one that
// is no text, malformed records; all deleted once converted.
TEST(ParallelConversion, VeryManyListingsConvertAsWithoutWorkers)
{
    ListingSet set = [] {
        for (int area = 1; area <= max_listings; ++area) {
            if (area % 97 == 0)
                continue;
            std::string bytes = dir_listing(area, area % 23);
            if (area == 500)
                bytes = std::string(40000, '\x01');
            if (area == 600)
                bytes = "a header\r\ncut short\r\n";
            write_file("dir" + std::to_string(area), bytes);
        }
        return options_of(NamingMode::dir_numbers, dir_listings(max_listings, "dir"));
    };
    expect_the_same_with_workers(set, {{4, 256 * 1024}, {14, 1024}});
}

namespace {

constexpr HeaderLayout short_header{4, 2, 1, 0};

// The lines of a one-file listing in the short header layout: sections close together, an
// empty line inside a section's header, two empty lines before a section, a section start
// given up, lines with a lone CR, a lone LF, a NUL byte and a box-drawing character.
Lines crowded_sections()
{
    Lines lines = {"Archivers", "-----"};
    for (int section = 0; section < 8; ++section) {
        Lines body = numbered_entries(section * 10, section % 3);
        lines.insert(lines.end(), body.begin(), body.end());
        switch (section % 4) {
        case 0:
            lines.insert(lines.end(), {"", "Section " + std::to_string(section), "-----"});
            break;
        case 1:
            lines.insert(lines.end(), {"", "", "Area " + std::to_string(section), ""});
            break;
        case 2:
            lines.insert(lines.end(), {"", " not a section", "Games\rand more", "x\ny"});
            break;
        default:
            lines.insert(lines.end(), {"", std::string("Nul\0s", 5), "\xB3 box"});
        }
    }
    return lines;
}

std::string unix_text(const Lines& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

ListingSet one_file_set(const std::string& bytes, const HeaderLayout& layout)
{
    return [=] {
        write_file("pcbfiles.lst", bytes);
        return options_of(NamingMode::one_file, {"pcbfiles.lst"}, layout);
    };
}

// Every way of cutting the listing into parts of a size from one byte to its whole length.
std::vector<ConversionThreads> every_part_size(std::size_t listing_bytes)
{
    std::vector<ConversionThreads> ways;
    for (std::uint64_t part_bytes = 1; part_bytes <= listing_bytes; ++part_bytes)
        ways.push_back({2, part_bytes});
    return ways;
}

} // namespace

TEST(ParallelConversion, AOneFileListingCutAnywhereConvertsAsWithoutWorkers)
{
    const Lines lines = crowded_sections();
    const std::string dos_text = listing_text(lines) + "\x1A"
                                                       "after the end\r\n";
    const std::string unix = unix_text(lines);
    const std::string read_past_the_end = listing_text(lines) + "\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<ConversionThreads> ways;
    };
    const Case cases[] = {
        {"DOS text ended by a Ctrl-Z", dos_text, every_part_size(dos_text.size())},
        {"Unix text", unix, every_part_size(unix.size())},
        {"an empty line at the end, read past the end",
         read_past_the_end,
         {{2, 1}, {2, 100}, {2, read_past_the_end.size() - 3}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        expect_the_same_with_workers(one_file_set(test.bytes, short_header), test.ways);
    }
}

TEST(ParallelConversion, AnOverlongLineInAPartEndsTheListingThere)
{
    Lines lines = crowded_sections();
    lines.insert(lines.begin() + 20, std::string(40000, 'x'));
    std::string bytes = listing_text(lines);
    std::vector<ConversionThreads> ways;
    for (std::uint64_t part_bytes : {100, 500, 16000, 32000, 39000, 40100, 41000})
        ways.push_back({3, part_bytes});
    expect_the_same_with_workers(one_file_set(bytes, short_header), ways);
}

// A master list of some megabytes, as a board keeps all its areas in one file, in the header
// layouts of both standards.
TEST(ParallelConversion, ALargeOneFileListingConvertsInPartsAsWithoutWorkers)
{
    for (const HeaderLayout& layout : {channel1_layout, wolkin_layout}) {
        Lines lines;
        for (int section = 0; lines.size() < 60000; ++section) {
            Lines header = channel1_header("Area " + std::to_string(section));
            header.resize(static_cast<std::size_t>(layout.first_entry_line - 1), "--------");
            header[0] = section == 0 ? "Master list" : "";
            if (section % 3 == 1)
                header[4] = "";
            Lines body = numbered_entries(section * 100, section % 61);
            lines.insert(lines.end(), header.begin(), header.end());
            lines.insert(lines.end(), body.begin(), body.end());
        }
        std::string bytes = listing_text(lines);
        ASSERT_GT(bytes.size(), 2u * 1024 * 1024);
        expect_the_same_with_workers(one_file_set(bytes, layout),
                                     {{6, 256 * 1024}, {3, 1024 * 1024}, {8, 70000}});
    }
}

namespace {

// A header of one line, so that a listing of the table itself gives records.
constexpr HeaderLayout one_line_header{2, 1, 1, 0};

std::string one_line_header_listing(int area, int entries)
{
    return area_listing({"Area " + std::to_string(area)}, area, entries);
}

} // namespace

// While the second listing is shown, a later one is written anew, one deleted and one replaced
// by another file; one is a link to a listing that its conversion deletes, and one a link to
// the table itself. Each is converted as it is when its turn comes.
TEST(ParallelConversion, AListingThatChangesOrGoesAfterItWasReadAheadIsConvertedAsItIsThen)
{
    ListingSet set = [] {
        for (int area = 1; area <= 6; ++area)
            write_file("DIR" + std::to_string(area), one_line_header_listing(area, 12));
        symlink("DIR3", "DIR7");
        symlink(std::string(table_file_name).c_str(), "DIR8");
        write_file("DIR9", one_line_header_listing(9, 3));
        return options_of(NamingMode::dir_numbers, dir_listings(9), one_line_header);
    };
    HeaderStep change_later_listings = [](const CurrentDirectory& header) {
        if (header.name != "Area 2")
            return;
        write_file("DIR4", one_line_header_listing(40, 30));
        unlink("DIR5");
        write_file("replacement", one_line_header_listing(66, 12));
        rename("replacement", "DIR6");
    };
    expect_the_same_with_workers(set, {{3, 256 * 1024}, {8, 100}}, change_later_listings);
}

namespace {

} // namespace

// A disk that fills up in the middle of a listing ends the run there: what was written of
// that listing stays, and nothing of the listings after it is shown, written or deleted.
TEST(ParallelConversion, ADiskThatFillsUpAtAListingLeavesWhatItLeavesWithoutWorkers)
{
    ListingSet set = [] {
        for (int area = 1; area <= 30; ++area)
            write_file("DIR" + std::to_string(area), dir_listing(area, 300));
        return options_of(NamingMode::dir_numbers, dir_listings(30));
    };
    const rlim_t limit = 257 + 81 * (16 * 300 + 150);
    LoopRun alone = run_on_a_small_disk(set, {0}, limit);
    ASSERT_EQ(alone.ending_error, error_number::disk_full);
    auto last_header =
        std::find_if(alone.reports.rbegin(), alone.reports.rend(),
                     [](const std::string& report) { return report.rfind("header", 0) == 0; });
    ASSERT_NE(last_header, alone.reports.rend());
    EXPECT_EQ(*last_header, "header 17 Area 17 " + std::to_string(dir_listing(17, 300).size()))
        << "full in the seventeenth listing";
    for (const ConversionThreads& threads : usual_ways) {
        SCOPED_TRACE(way_of_dividing(threads));
        expect_the_same(alone, run_on_a_small_disk(set, threads, limit));
    }
}

// Where the machine has no room for the stacks of the threads asked for, the run goes on with
// those that it has room for: none (not even the one that counts the parts), the counting
// alone, or the counting and two workers.
TEST(ParallelConversion, WithRoomForFewerThreadsThanAskedTheListingsConvertAsWithoutWorkers)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ListingSet set = example_set("dirs", options_of(NamingMode::dir_numbers, dir_listings(13)));
    for (int room : {0, 1, 3}) {
        SCOPED_TRACE(room);
        EXPECT_EXIT(
            {
                LoopRun alone = run_in_a_fresh_directory(set, {0});
                leave_room_for_threads(room);
                expect_the_same(alone, run_in_a_fresh_directory(set, {6, 64}));
                std::exit(testing::Test::HasFailure() ? 1 : 0);
            },
            testing::ExitedWithCode(0), "");
    }
}
