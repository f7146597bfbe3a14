/*
 * Checks the text that a batch run writes: a line for each listing, the summary and the error
 * reports. The listing loop drives a sink of callbacks, which keeps what the header and the
 * records told it until the listing ends and then writes one line. Results go to one stream and
 * messages to the other, and the tests read both back from temporary files. A stream that fails
 * raises an error of its own, which is reported in turn.
 */
#include "frontend/driver/batch_lines.h"

#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>

namespace {
using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::string contents(std::FILE* file)
{
    // A stream that was written to must be flushed or repositioned before it is read, and the
    // reading has to start at the beginning.
    std::fflush(file);
    std::rewind(file);
    std::string text;
    // Kept as an int, since a char could not tell EOF from the byte 0xFF.
    for (int character; (character = std::fgetc(file)) != EOF;)
        text.push_back(static_cast<char>(character));
    return text;
}

// What a batch run wrote on its two outputs.
struct WrittenLines {
    FileHandle lines{std::tmpfile(), std::fclose};
    FileHandle messages{std::tmpfile(), std::fclose};
    // Borrows the two files above, so it must be declared after them: members are initialised in
    // the order of their declaration.
    BatchOutput output{lines.get(), messages.get()};
};

TEST(ListingLine, NumberNameSizeAndEndingInColumns)
{
    // The size is rounded down to whole k: one byte short of 13 k still shows 12.
    EXPECT_EQ(listing_line("dir1", 1, "Utilities", 12 * 1024 + 1023, ListingEnding::converted),
              "dir1           1 Utilities                     12 k converted");
    EXPECT_EQ(listing_line("dir140", 140, "Games", 0, ListingEnding::converted_with_errors),
              "dir140       140 Games                          0 k converted with errors");
    // An unknown size leaves its column blank, unlike a size of 0, which is shown as 0 k.
    EXPECT_EQ(listing_line("dir7", 7, "", std::nullopt, ListingEnding::not_found),
              "dir7           7                                    not found");
    // The PC characters of a listing's header in UTF-8; a long file name pushes the rest on.
    EXPECT_EQ(
        listing_line("ARCHIVE.LISTING", 2, "Caf\x82 \xcd\xcd", 2048, ListingEnding::read_errors),
        "ARCHIVE.LISTING   2 Caf\u00e9 \u2550\u2550" + std::string(24, ' ') + "2 k read errors");
}

TEST(ListingLinesSink, ALineForEveryListingByHowItEnded)
{
    TemporaryDirectory directory;
    // No header is reported for this listing, so its size can only come from the file: 3000 / 1024
    // gives 2 k.
    write_file("LOGO.BIN", std::string(3000, '\x01'));
    WrittenLines written;
    ListingLines lines;
    lines.output = written.output;
    ListingLoopSink sink = listing_lines_sink(lines);
    sink.progress.header_read({"Utilities", 3}, 5000);
    sink.listing_finished({"dir3", 3});
    // The number in the header wins over that of the listing: the line for dir4 shows 40.
    sink.progress.header_read({"Games", 40}, 100);
    // Marks only the listing being read; DIR8, finished later, is plainly converted again.
    sink.progress.malformed_record();
    sink.listing_finished({"dir4", 4});
    // Without a header the number comes from the listing, 5, and the name and size stay blank.
    // They must not be left over from dir4.
    sink.listing_failed({"dir5", 5}, RunError{error_number::file_not_found});
    // Gives a line and a message as well, while the read error of dir7 below gives only its line.
    sink.listing_failed({"LOGO.BIN", 6}, RunError{error_number::string_too_long});
    sink.listing_failed({"dir7", 7}, RunError{error_number::input_past_end});
    sink.progress.header_read({"Texts", 8}, 2048);
    sink.listing_finished({"DIR8", 8});
    // DIR8 already has its line, so a failure to delete it adds only a message and no second line.
    sink.listing_failed({"DIR8", 8}, RunError{error_number::listing_not_deleted, "DIR8", EACCES});
    // The escape byte is shown as an arrow, so a file name cannot send a control sequence to the
    // terminal.
    sink.listing_failed({"\x1B[2J", 9},
                        RunError{error_number::listing_not_deleted, "\x1B[2J", EBUSY});
    sink.progress.header_read({"Games", 10}, 100);
    sink.listing_finished({"dir10", 10});
    // The system error is 0, so the message ends without a system text. It takes the name from the
    // error, DIR10, and not from the listing.
    sink.listing_failed({"dir10", 10}, RunError{error_number::listing_changed, "DIR10", 0});
    EXPECT_EQ(contents(written.lines.get()),
              "dir3           3 Utilities                      4 k converted\n"
              "dir4          40 Games                          0 k converted with errors\n"
              "dir5           5                                    not found\n"
              "LOGO.BIN       6                                2 k read errors\n"
              "dir7           7                                    read errors\n"
              "DIR8           8 Texts                          2 k converted\n"
              "dir10         10 Games                          0 k converted\n");
    EXPECT_EQ(contents(written.messages.get()),
              "pruneway: READ ERRORS in LOGO.BIN  not a valid DIR\n"
              "pruneway: DIR8  not deleted - Permission denied\n"
              "pruneway: \u2190[2J  not deleted - Device or resource busy\n"
              "pruneway: DIR10  changed while read - kept\n");
}

TEST(BatchSummary, TheSummaryLinesAsTheScreenShowsThem)
{
    WrittenLines written;
    write_summary(written.output, {130, 12, false, false});
    // With both flags set, the failure of the dupe finder takes the place of the group count, and
    // the lines about unrelated files follow.
    write_summary(written.output, {7, 0, true, true});
    // Without a record count the line about descriptions is left out altogether.
    write_summary(written.output, {std::nullopt, 5, false, false});
    EXPECT_EQ(contents(written.lines.get()),
              " 130 file descriptions processed to BBS_dirs.dbf.\n"
              " 12 dupe groups noted.\n"
              " 7 file descriptions processed to BBS_dirs.dbf.\n"
              "Dupe finder failed - BBS_DIRS.DUP not written.\n"
              "Files were encountered which were not of the correct format.\n"
              "To process NAMES, this directory must be clear of unrelated files.\n"
              " 5 dupe groups noted.\n");
}

TEST(BatchErrors, AnErrorThatEndsTheRunIsNamedOnStandardError)
{
    WrittenLines written;
    // An error with a file and a system error gets a second line with both; the next one has
    // neither and gets one line.
    report_ending_error(written.output, RunError{error_number::disk_full, "BBS_DIRS.DBF", EDQUOT});
    report_ending_error(written.output, RunError{error_number::subscript_out_of_range});
    report_ending_error(written.output,
                        RunError{error_number::file_access_error, "BBS_DIRS.DBF", EACCES});
    EXPECT_EQ(contents(written.lines.get()), "");
    EXPECT_EQ(contents(written.messages.get()),
              "pruneway: Disk full... Cannot continue\n"
              "pruneway: BBS_DIRS.DBF: Disk quota exceeded\n"
              "pruneway: Unidentified Error...Quitting - error 9\n"
              "pruneway: Unidentified Error...Quitting - error 75\n"
              "pruneway: BBS_DIRS.DBF: Permission denied\n");
}

// A line that a stream does not take is the output error, naming the stream; its report goes
// to standard error while that still works, and is lost quietly when it does not.
TEST(BatchErrors, AStreamThatFailsIsAnErrorThatNamesIt)
{
    // Every write to this device fails with ENOSPC, as on a full disk.
    FileHandle full_device{std::fopen("/dev/full", "w"), std::fclose};
    ASSERT_NE(full_device, nullptr);
    WrittenLines written;
    // Each pair has one broken stream and one that works, so a report can be sent either to a
    // working or to a broken standard error.
    const BatchOutput full_lines{full_device.get(), written.messages.get()};
    const BatchOutput full_messages{written.lines.get(), full_device.get()};
    struct StreamCase {
        const char* stream;
        std::function<void()> write;
    };
    const StreamCase cases[] = {
        {"standard output", [&] { write_line(full_lines, "dir1"); }},
        {"standard error", [&] { write_message(full_messages, "READ ERRORS in dir1"); }},
    };
    for (const StreamCase& stream_case : cases) {
        SCOPED_TRACE(stream_case.stream);
        try {
            // The error has to come out of this very call, so the text may not wait in the
            // stream's buffer until a later flush.
            stream_case.write();
            ADD_FAILURE() << "no error";
        } catch (const RunError& error) {
            EXPECT_EQ(error.number, error_number::output_failed);
            EXPECT_EQ(error.file_name, stream_case.stream);
            EXPECT_EQ(error.system_error, ENOSPC);
            // Standard error works in this pair, so each of the two cases leaves one line there.
            report_ending_error(full_lines, error);
            // Here standard error is the broken stream; a throw would replace the error that is
            // being reported.
            EXPECT_NO_THROW(report_ending_error(full_messages, error));
        }
    }
    EXPECT_EQ(contents(written.messages.get()),
              "pruneway: standard output: No space left on device\n"
              "pruneway: standard error: No space left on device\n");
}
} // namespace
