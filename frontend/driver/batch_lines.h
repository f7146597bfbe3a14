#pragma once
// What the batch run writes: a line on standard output for each listing and then the lines of
// the closing summary as the screen shows them; the error handler's lines, and what else went
// wrong, on standard error. Text from the listings is written in UTF-8.

#include "frontend/driver/listing_loop.h"
#include "frontend/listings/listing_layout.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// Where the lines go. Owned by the batch driver.
struct BatchOutput {
    std::FILE* lines = stdout;
    std::FILE* messages = stderr;
};

// A line of standard output, written out at once. Control characters, of a file name say, are
// shown as their glyphs; an output that cannot be written raises the output error, naming it.
void write_line(const BatchOutput& output, std::string_view line);
// A message on standard error, after the program's name, written as the lines are.
void write_message(const BatchOutput& output, std::string_view message);

// How a listing of the list ended.
enum class ListingEnding { converted, converted_with_errors, not_found, read_errors };

// A listing's line: its file name, its number (the header's, or the entry's when no header
// was read), the directory's name, its size in k and how it ended, e.g.
// "dir1           1 Utilities                     12 k converted".
std::string listing_line(std::string_view file_name, int number, std::string_view directory_name,
                         std::optional<std::uint32_t> size_bytes, ListingEnding ending);

// Owned by the batch driver for the conversion: what the listing being converted has shown.
struct ListingLines {
    BatchOutput output;
    std::optional<CurrentDirectory> directory; // once its header is read
    std::uint32_t size_bytes = 0;
    bool malformed = false;
    // The layout that an area map's listing was read in, which its line names after how it
    // ended once the listing was opened ("converted as files-bbs").
    std::optional<ListingLayout> layout;
    // The file names filled to at least this width, so that longer ones, such as the paths of
    // an area map's listings, line up too.
    std::size_t file_name_width = 0;
};

// The listing loop's sink that writes the listings' lines; the lines outlive it.
ListingLoopSink listing_lines_sink(ListingLines& lines);

// The error handler's lines for an error that ends the run, and the file and the system's
// reason on a line of their own; what standard error no longer takes is lost.
void report_ending_error(const BatchOutput& output, const RunError& error);

// The summary's lines: the records (none for the dupe finder alone), then the dupe groups or
// the finder's failure, and the two format-error lines after a format error.
struct BatchSummary {
    std::optional<std::int32_t> record_count;
    std::int32_t group_count = 0;
    bool finder_failed = false;
    bool format_error = false;
};
void write_summary(const BatchOutput& output, const BatchSummary& summary);
