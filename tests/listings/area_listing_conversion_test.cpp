// The conversion of an area's listing: the area's number and name in every record, the names
// longer than the DOS form, sizes and dates from the disk, and the bytes read as a DIRxx
// listing's are.
#include "frontend/listings/area_listing_conversion.h"

#include "frontend/run_error.h"
#include "tests/listings/area_listing_fixture.h"
#include "tests/listings/listing_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// Gives 0 when the conversion ended without an error, so that a table of cases can state success
// and failure in one column.
int error_number_of(const AreaConversion& conversion)
{
    return conversion.result.listing.error ? conversion.result.listing.error->number : 0;
}

} // namespace

// Runs one listing through each of four layouts, since the area must reach the records whichever
// layout is read.
TEST(ConvertAreaListing, EveryRecordHoldsTheAreasNumberAndName)
{
    TemporaryDirectory directory;
    // The header carries a name of its own, which must lose to the area's. The continuation line
    // belongs to the entry before it, so these lines give two records and not three.
    Lines dirxx = channel1_header("Named by the header");
    dirxx.push_back(entry_line("PKZ204G.EXE", "202574", "02-01-93", "PKZIP"));
    dirxx.push_back(" a continuation line");
    dirxx.push_back(entry_line("ARJ241A.EXE", "176611", "06-12-93", "ARJ"));
    struct Case {
        ListingLayout layout;
        Lines lines;
        Lines names;
    };
    const Case cases[] = {
        {ListingLayout::pcboard, dirxx, {"PKZ204G ", "ARJ241A "}},
        {ListingLayout::files_bbs, {"ONE.ZIP 1 01-02-93 one"}, {"ONE     "}},
        {ListingLayout::synchronet_filelist, {"ONE.ZIP  1K 01/02/93 one"}, {"ONE     "}},
        {ListingLayout::descript_ion, {"one.txt one"}, {"one     "}},
    };
    for (const Case& test : cases) {
        std::string layout(layout_name(test.layout));
        AreaConversion conversion = convert_written(listing_text(test.lines), test.layout);
        EXPECT_EQ(conversion.result.layout, test.layout);
        EXPECT_EQ(conversion.result.listing.directory, test_area) << layout;
        // Stops the test on a mismatch, because the loop below indexes both lists by the same
        // position.
        ASSERT_EQ(conversion.records.size(), test.names.size()) << layout;
        for (std::size_t index = 0; index < test.names.size(); ++index) {
            const DirectoryRecord& record = conversion.records[index];
            EXPECT_EQ(record.file_name, test.names[index]) << layout;
            EXPECT_EQ(record.directory_number, 5) << layout;
            // The field is ten characters wide: "Utilities and Tools" is cut to "Utilities" and
            // the blank after it.
            EXPECT_EQ(record.directory_name, "Utilities ") << layout;
        }
    }
}

// A long name still gives its record, so all six lines are converted; only the report leaves out
// the repeated SPACEQUEST_IV.ZIP. A.B.C counts as fitting, while the extension tar.gz and the nine
// characters of ABCDEFGHI do not.
TEST(ConvertAreaListing, NamesLongerThanTheDosFormAreNamedOnceInListingOrder)
{
    TemporaryDirectory directory;
    AreaConversion conversion = convert_written(listing_text({
                                                    "SPACEQUEST_IV.ZIP 1 01-02-93 long",
                                                    "README 1 01-02-93 fits",
                                                    "A.B.C 1 01-02-93 fits cut at its dot",
                                                    "program.tar.gz 1 01-02-93 long extension",
                                                    "SPACEQUEST_IV.ZIP 1 01-02-93 again",
                                                    "ABCDEFGHI 1 01-02-93 nine characters",
                                                }),
                                                ListingLayout::files_bbs);
    EXPECT_EQ(conversion.records.size(), 6u);
    EXPECT_EQ(conversion.result.long_names,
              (Lines{"SPACEQUEST_IV.ZIP", "program.tar.gz", "ABCDEFGHI"}));
}

TEST(ConvertAreaListing, ASizeOrDateThatTheLineLacksComesFromTheFileOnDisk)
{
    TemporaryDirectory directory;
    // SIZED.ZIP and DATED.ZIP have a size of 99 and a date of 1994 here that differ from what
    // their lines say, so a value taken from the wrong source shows. LISTED.ZIP and GONE.ZIP are
    // left out on purpose.
    const std::map<std::string, FileOnDisk> disk{
        {"BOTH.ZIP", {1234, 1994y / 3 / 15}},
        {"SIZED.ZIP", {99, 1994y / 3 / 15}},
        {"DATED.ZIP", {99, 1994y / 3 / 15}},
        {"HUGE.ISO", {4'000'000'000, 1999y / 12 / 1}},
    };
    Lines asked;
    // Notes each name before answering, so the test can check which entries led to a lookup as
    // well as what came of it.
    FileOnDiskLookup lookup = [&](std::string_view name) -> std::optional<FileOnDisk> {
        asked.emplace_back(name);
        auto file = disk.find(std::string(name));
        return file == disk.end() ? std::nullopt : std::optional(file->second);
    };
    std::size_t malformed = 0;
    ProgressSink progress;
    progress.malformed_record = [&] { ++malformed; };
    write_file("LISTING.TXT", listing_text({"BOTH.ZIP neither on the line", "SIZED.ZIP 12 size",
                                            "DATED.ZIP 01-02-93 date", "HUGE.ISO huge",
                                            "LISTED.ZIP 7 01-02-93 both", "GONE.ZIP not on disk"}));
    std::vector<RecordSeen> records;
    AreaListingResult result = convert_area_listing(
        {"LISTING.TXT", test_area}, ListingLayout::files_bbs, channel1_layout,
        [&](const DirectoryRecord& record) { records.push_back(seen(record)); }, progress, lookup);
    // What the line says wins: SIZED.ZIP keeps 12 and takes only its date from the disk, DATED.ZIP
    // keeps 01-02-93, stored as 19930102, and takes only the size 99. The 4,000,000,000 bytes of
    // HUGE.ISO need ten digits where the field has eight, so the size stays blank while the date
    // is still used.
    EXPECT_EQ(records, (std::vector<RecordSeen>{
                           {"BOTH    ", "ZIP", "    1234", "19940315", "neither on the line"},
                           {"SIZED   ", "ZIP", "      12", "19940315", "size"},
                           {"DATED   ", "ZIP", "      99", "19930102", "date"},
                           {"HUGE    ", "ISO", "        ", "19991201", "huge"},
                           {"LISTED  ", "ZIP", "       7", "19930102", "both"},
                           {"GONE    ", "ZIP", "", "19", "not on disk"},
                       }));
    // LISTED.ZIP is missing here because its line has both values, so the disk is not asked. The
    // others are asked once each, in listing order.
    EXPECT_EQ(asked, (Lines{"BOTH.ZIP", "SIZED.ZIP", "DATED.ZIP", "HUGE.ISO", "GONE.ZIP"}));
    // The malformed record is counted among the six and handed on like the rest; the progress
    // callback and the result must agree on the count.
    EXPECT_EQ(result.listing.records, 6);
    EXPECT_EQ(result.listing.malformed_records, 1);
    EXPECT_EQ(malformed, 1u);
}

TEST(ConvertAreaListing, ReportsTheListingOpenedAndTheAreaWithItsSize)
{
    TemporaryDirectory directory;
    std::string bytes = listing_text({"ONE.ZIP 1 01-02-93 one"});
    write_file("FILES.BBS", bytes);
    Lines reports;
    ProgressSink progress;
    // Both callbacks append to one list, so the comparison below also fixes their order: the
    // listing is opened before the area is reported.
    progress.listing_opened = [&](const FileStamp& file) {
        reports.push_back("opened " + std::to_string(file.size_bytes));
    };
    progress.header_read = [&](const CurrentDirectory& area, std::uint32_t size_bytes) {
        reports.push_back("area " + area.name + " " + std::to_string(size_bytes));
    };
    // The file was written as FILES.BBS and is asked for in lower case, so the conversion has to
    // find it regardless of case. No layout is given; the result must name the one detected.
    AreaListingResult result = convert_area_listing(
        {"files.bbs", test_area}, std::nullopt, channel1_layout, [](const auto&) {}, progress);
    std::string size = std::to_string(bytes.size());
    // The progress report carries the area's full name, not the ten characters that a record
    // holds.
    EXPECT_EQ(reports, (Lines{"opened " + size, "area Utilities and Tools " + size}));
    EXPECT_EQ(result.listing.size_bytes, bytes.size());
    EXPECT_EQ(result.layout, ListingLayout::files_bbs);
}

TEST(ConvertAreaListing, TheBytesAreReadAsADirxxListingsAre)
{
    struct Case {
        std::string bytes;
        ListingLayout layout;
        Lines names;
        int error_number;
    };
    // One character more than a line may hold, the shortest line that must fail.
    const std::string overlong(max_line_length + 1, 'x');
    // Ctrl-Z ends the listing, so TWO.ZIP after it is not read. A line feed alone ends a line as
    // CR LF does. An overlong line stops the conversion with an error: records before it are kept,
    // and TWO.ZIP after it is not reached. The last case has the overlong line at the end of the
    // file without a line end. In the Ctrl-Z case the T ends the hex escape; a name starting with
    // A to F there would be taken into it.
    const Case cases[] = {
        {"ONE.ZIP\0001 01-02-93 a NUL is a blank\r\n", ListingLayout::files_bbs, {"ONE     "}, 0},
        {"ONE.ZIP 1 01-02-93 one\r\n\x1ATWO.ZIP 2 01-02-93 after Ctrl-Z\r\n",
         ListingLayout::files_bbs,
         {"ONE     "},
         0},
        {"ONE.ZIP 1 01-02-93 one\nTWO.ZIP 2 01-02-93 two\n",
         ListingLayout::files_bbs,
         {"ONE     ", "TWO     "},
         0},
        {"ONE.ZIP 1 01-02-93 one\r\n" + overlong + "\r\nTWO.ZIP 2 01-02-93 two\r\n",
         ListingLayout::files_bbs,
         {"ONE     "},
         error_number::string_too_long},
        {"ONE.ZIP  1K 01/02/93 one\r\n" + overlong + "\r\n",
         ListingLayout::synchronet_filelist,
         {"ONE     "},
         error_number::string_too_long},
        {"one.txt one\r\n" + overlong,
         ListingLayout::descript_ion,
         {"one     "},
         error_number::string_too_long},
    };
    for (const Case& test : cases) {
        TemporaryDirectory directory;
        AreaConversion conversion = convert_written(test.bytes, test.layout);
        Lines names;
        for (const DirectoryRecord& record : conversion.records)
            names.push_back(record.file_name);
        // The message shows 60 bytes at most, which keeps the overlong line out of the output.
        EXPECT_EQ(names, test.names) << test.bytes.substr(0, 60);
        EXPECT_EQ(error_number_of(conversion), test.error_number) << test.bytes.substr(0, 60);
    }
}

TEST(ConvertAreaListing, AMissingListingIsNotFoundInEveryLayout)
{
    TemporaryDirectory directory;
    // The first value is the empty optional, for detection, which must report the missing file
    // just as a given layout does. Neither the directory nor the file in the path exists.
    for (std::optional<ListingLayout> layout :
         {std::optional<ListingLayout>(), std::optional(ListingLayout::pcboard),
          std::optional(ListingLayout::files_bbs)}) {
        AreaConversion conversion = convert_area("area/FILES.BBS", layout);
        EXPECT_EQ(error_number_of(conversion), error_number::file_not_found);
        EXPECT_TRUE(conversion.records.empty());
    }
}

TEST(ConvertAreaListing, ARecordSinkThatFailsEndsTheListingWithNoEntryHandedTwice)
{
    TemporaryDirectory directory;
    write_file("FILELIST.TXT", listing_text({"ONE.ZIP  1K 01/02/93 one", "TWO.ZIP  2K 01/02/93 two",
                                             "", "THREE.ZIP  3K 01/02/93 three"}));
    Lines handed;
    // Notes the name before raising the error, so an entry handed over again after the failure
    // would show as a second "TWO".
    RecordSink failing = [&](const DirectoryRecord& record) {
        handed.push_back(record.file_name);
        if (handed.size() == 2)
            raise_run_error(error_number::disk_full);
    };
    // The error raised in the sink comes back in the result; it does not leave the call as an
    // exception.
    AreaListingResult result =
        convert_area_listing({"FILELIST.TXT", test_area}, ListingLayout::synchronet_filelist,
                             channel1_layout, failing, {});
    // THREE.ZIP, after the blank line, must not appear: the failure ends the whole listing, not
    // just the current block of entries.
    EXPECT_EQ(handed, (Lines{"ONE     ", "TWO     "}));
    ASSERT_TRUE(result.listing.error);
    EXPECT_EQ(result.listing.error->number, error_number::disk_full);
}
