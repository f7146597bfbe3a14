// The conversion of one listing without a screen or a table: what it hands to its sinks, in
// which order, and the result record.
#include "frontend/listings/listing_conversion.h"

#include "tests/listings/listing_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Everything the sinks were handed, one line each, in the order it came.
struct Reports {
    // The sinks below share this list, which is what makes the order between records and progress
    // visible.
    Lines lines;
    // The sinks capture this, so a Reports must stay where it is: the sinks of a copy would still
    // write to the original's lines.
    RecordSink records = [this](const DirectoryRecord& record) {
        lines.push_back("record " + record.file_name);
    };
    ProgressSink progress{
        [this](const CurrentDirectory& directory, std::uint32_t size_bytes) {
            lines.push_back("header " + std::to_string(directory.number) + " " + directory.name +
                            " " + std::to_string(size_bytes));
        },
        [this](const CurrentDirectory& directory) {
            lines.push_back("section " + std::to_string(directory.number) + " " + directory.name);
        },
        [this] { lines.push_back("malformed"); },
    };
};

Lines with_header(const std::string& directory_name, const Lines& entries)
{
    Lines lines = channel1_header(directory_name);
    lines.insert(lines.end(), entries.begin(), entries.end());
    return lines;
}

// Converts the listing DIR7, entry number 7, in the cHannel1 layout.
ListingResult convert(NamingMode naming_mode, Reports& reports)
{
    // The listing is asked for in lower case though the tests write DIR7, since listings are found
    // by their DOS name.
    return convert_listing({"dir7", 7}, naming_mode, channel1_layout, reports.records,
                           reports.progress);
}

} // namespace

TEST(ConvertListing, ReportsRecordsAndProgressInListingOrder)
{
    TemporaryDirectory directory;
    // SHORT.ZIP ends before its size and date: it still becomes a record and is reported as
    // malformed right after it. The line starting with a blank is neither.
    Lines lines = with_header("Utilities", {entry_line("ONE.ZIP", "1", "01-01-93", "one"),
                                            "SHORT.ZIP", " a continuation line"});
    Lines section = channel1_header("Games");
    section[0] = ""; // the empty line between the sections is line 1 of the next
    lines.insert(lines.end(), section.begin(), section.end());
    lines.push_back(entry_line("TWO.ZIP", "2", "01-01-93", "two"));
    std::string bytes = listing_text(lines);
    write_file("DIR7", bytes);
    Reports reports;

    ListingResult result = convert(NamingMode::one_file, reports);

    // The size reported is that of the whole file, line ends included, not that of the section.
    std::string header = "header 7 Utilities " + std::to_string(bytes.size());
    // The section keeps number 7 because this header layout has no number column, which leaves the
    // listing's entry number in use.
    EXPECT_EQ(reports.lines, (Lines{header, "record ONE     ", "record SHORT   ", "malformed",
                                    "section 7 Games", "record TWO     "}));
    // The result names the directory of the listing's own header, even though a later section
    // changed the current one.
    EXPECT_EQ(result.directory, (CurrentDirectory{"Utilities", 7}));
    EXPECT_EQ(result.size_bytes, bytes.size());
    EXPECT_EQ(result.records, 3);
    EXPECT_EQ(result.malformed_records, 1);
    EXPECT_FALSE(result.error);
}

TEST(ConvertListing, AnErrorEndsTheListingAndComesBackInTheResult)
{
    struct Case {
        const char* what;
        std::optional<std::string> bytes; // none: no such listing
        int error_number;
        Lines reports;
        std::int32_t records;
    };
    const Lines one_entry = {entry_line("ONE.ZIP", "1", "01-01-93", "one")};
    // The middle line is longer than the 32,750 characters a line may have, so the entry after it
    // is not reached.
    const std::string overlong =
        listing_text(with_header("Area", {one_entry[0], std::string(40000, 'x'), one_entry[0]}));
    // The first two cases fail before a header is complete and so report nothing: three lines are
    // fewer than the eleven of the header. In the last one the header and the record before the
    // bad line stay reported and counted.
    const Case cases[] = {
        {"a missing listing", std::nullopt, error_number::file_not_found, {}, 0},
        {"a listing that ends inside its header",
         "only\r\nthree\r\nlines\r\n",
         error_number::input_past_end,
         {},
         0},
        {"an overlong line",
         overlong,
         error_number::string_too_long,
         {"header 7 Area " + std::to_string(overlong.size()), "record ONE     "},
         1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // A new directory for each case, so that no DIR7 of an earlier one is found.
        TemporaryDirectory directory;
        if (test.bytes)
            write_file("DIR7", *test.bytes);
        Reports reports;
        ListingResult result = convert(NamingMode::dir_numbers, reports);
        // The next line reads the error, so the test must end here when there is none.
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->number, test.error_number);
        EXPECT_EQ(reports.lines, test.reports);
        EXPECT_EQ(result.records, test.records);
    }
}

TEST(ConvertListing, AnErrorOfTheRecordsEndsTheListingThere)
{
    TemporaryDirectory directory;
    Reports reports;
    // The record is noted before the error is raised, so the reports show which record the sink
    // was handed when it failed.
    RecordSink full_disk = [&reports](const DirectoryRecord& record) {
        reports.records(record);
        raise_file_error(error_number::disk_full, "BBS_DIRS.DBF", ENOSPC);
    };
    write_file("DIR7", listing_text(with_header("Area", {entry_line("ONE.ZIP", "1", "", ""),
                                                         entry_line("TWO.ZIP", "2", "", "")})));

    // An empty progress sink is allowed; nothing but records can appear in the reports.
    ListingResult result =
        convert_listing({"dir7", 7}, NamingMode::names, channel1_layout, full_disk, {});

    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->number, error_number::disk_full);
    // The error names the table, where it arose, and not the listing that was being read.
    EXPECT_EQ(result.error->file_name, "BBS_DIRS.DBF");
    // TWO.ZIP is not handed over after the failure.
    EXPECT_EQ(reports.lines, (Lines{"record ONE     "}));
    EXPECT_EQ(result.malformed_records, 0);
}

// A part after the header begins in the directory given, which its records take until a
// section of its own begins, and a part with an end stops at the first line start from there
// on at which no section header is being read.
TEST(ConvertListingPart, BeginsInTheDirectoryGivenAndStopsAtItsEnd)
{
    TemporaryDirectory directory;
    Lines lines = with_header("Utilities", {entry_line("ONE.ZIP", "1", "01-01-93", "one")});
    // The size of the text built so far is the offset at which the next line will start.
    std::size_t second_entry = listing_text(lines).size();
    lines.push_back(entry_line("TWO.ZIP", "2", "01-01-93", "two"));
    // Here the empty line begins that starts the section.
    std::size_t section = listing_text(lines).size();
    Lines section_header = channel1_header("Games");
    section_header[0] = "";
    lines.insert(lines.end(), section_header.begin(), section_header.end());
    std::size_t entry_after_the_section = listing_text(lines).size();
    lines.push_back(entry_line("SIX.ZIP", "6", "01-01-93", "six"));
    write_file("DIR7", listing_text(lines));
    Reports reports;
    // Replaces the usual sink to show the directory in each record too, padded or cut to ten
    // characters.
    reports.records = [&reports](const DirectoryRecord& record) {
        reports.lines.push_back("record " + record.file_name + " in " + record.directory_name);
    };
    std::optional<FileStamp> opened;
    // This progress sink has no default in Reports, so it is set just for this test.
    reports.progress.listing_opened = [&opened](const FileStamp& stamp) { opened = stamp; };
    auto convert_part = [&](ListingPart part) {
        // Each part is given the same directory, Carried. The part at offset 0 shows Utilities
        // instead, because it reads the listing's header.
        return convert_listing_part({"dir7", 7}, NamingMode::one_file, channel1_layout, part,
                                    {"Carried", 9}, reports.records, reports.progress);
    };

    // The end is itself a line start, so the part stops exactly there, with ONE.ZIP as its record.
    ListingResult first = convert_part({0, second_entry});
    EXPECT_EQ(first.stopped_at, second_entry);
    // The end lies inside the line end of the empty line. The line start before it is still short
    // of the end, so the section header begins and is read through, and the part stops at the
    // entry after it.
    ListingResult header_crossed = convert_part({second_entry, section + 1});
    EXPECT_EQ(header_crossed.stopped_at, entry_after_the_section)
        << "the section header read to its end";
    // Should no stop have been named, this begins again at 0 and the reports below no longer
    // match.
    ListingResult rest = convert_part({header_crossed.stopped_at.value_or(0), std::nullopt});

    // The header appears once, from the part that begins at 0. SIX.ZIP is in Carried because its
    // part begins after the section header and knows the directory it was given, not Games.
    EXPECT_EQ(reports.lines,
              (Lines{"header 7 Utilities " + std::to_string(listing_text(lines).size()),
                     "record ONE      in Utilities ", "record TWO      in Carried   ",
                     "section 7 Games", "record SIX      in Carried   "}));
    EXPECT_EQ(rest.directory, (CurrentDirectory{"Carried", 9}));
    EXPECT_FALSE(rest.stopped_at) << "read to the listing's end";
    EXPECT_EQ(opened, plain_file_stamp("DIR7"));
}

// A stop asked for ends the conversion at the next line start, which the result names, so that
// the rest of the listing converts from there as if nothing had stopped it.
TEST(ConvertListingPart, AStopEndsItAtTheNextLineStartFromWhichTheRestConverts)
{
    TemporaryDirectory directory;
    Lines lines = with_header("Utilities", {entry_line("ONE.ZIP", "1", "01-01-93", "one")});
    // Offset of the second entry, where the stop is expected.
    std::uint64_t second_entry = listing_text(lines).size();
    lines.push_back(entry_line("TWO.ZIP", "2", "01-01-93", "two"));
    write_file("DIR7", listing_text(lines));
    Reports reports;
    std::stop_source stop;
    // Asks for the stop while the first record is being handed over, so the request is there
    // before the next line start.
    RecordSink stop_after_the_first = [&](const DirectoryRecord& record) {
        reports.records(record);
        stop.request_stop();
    };

    // The default part is the whole listing. It begins with the header, so the directory given
    // here can stay empty.
    ListingResult stopped =
        convert_listing_part({"dir7", 7}, NamingMode::dir_numbers, channel1_layout, {}, {},
                             stop_after_the_first, reports.progress, stop.get_token());
    // A part after the header cannot learn its directory from the listing, so the one from the
    // stopped result is passed on.
    ListingResult rest = convert_listing_part({"dir7", 7}, NamingMode::dir_numbers, channel1_layout,
                                              {stopped.stopped_at.value_or(0), std::nullopt},
                                              stopped.directory, reports.records, reports.progress);

    EXPECT_EQ(stopped.stopped_at, second_entry);
    // A stop is not an error: the records before it count, and the result tells where to go on.
    EXPECT_FALSE(stopped.error);
    EXPECT_EQ(stopped.records, 1);
    // Together the two runs report what a single run would, with no record lost or repeated.
    EXPECT_EQ(reports.lines,
              (Lines{"header 7 Utilities " + std::to_string(listing_text(lines).size()),
                     "record ONE     ", "record TWO     "}));
    EXPECT_FALSE(rest.stopped_at);
    EXPECT_EQ(rest.records, 1);
}
