/*
 * Formats the batch run's output: results go to standard output, messages to standard error. The
 * sink's callbacks gather what is learned of a listing in the ListingLines they share, and the
 * line written at its end uses that state and clears it for the next listing. Both streams are
 * written through put_line, which raises an error when a write fails; only the report of an ending
 * error writes directly, as it has no one left to raise to.
 */
#include "frontend/driver/batch_lines.h"

#include "frontend/driver/run_texts.h"
#include "frontend/listings/listing_reader.h"
#include "frontend/ui/text_window.h"
#include "platform/code_page_437.h"
#include "platform/files.h"
#include "platform/stream_output.h"

#include <cerrno>
#include <string>
#include <vector>

namespace {

// Twelve characters hold a name of the DOS form: eight, the dot and three.
constexpr std::size_t file_name_width = 12;
constexpr std::size_t number_width = 5; // the widest printed number of a directory: " 999 "
constexpr std::size_t directory_name_width = 25;
constexpr std::size_t size_width = 9;

// read_errors leaves the switch for the last return, which gives a text for a value outside the
// enumerators too.
std::string_view ending_text(ListingEnding ending)
{
    switch (ending) {
    case ListingEnding::converted:
        return "converted";
    case ListingEnding::converted_with_errors:
        return "converted with errors";
    case ListingEnding::not_found:
        return "not found";
    case ListingEnding::read_errors:
        break;
    }
    return "read errors";
}

// The text filled with blanks to at least the width.
std::string filled(std::string text, std::size_t width)
{
    // A longer text is not cut; it pushes the columns after it to the right.
    if (text.size() < width)
        text.resize(width, ' ');
    return text;
}

// Blanks before the text up to the width.
std::string right_aligned(const std::string& text, std::size_t width)
{
    // The minimum keeps the unsigned subtraction from wrapping when the text is wider than the
    // field. At width 5, the four characters of " 12 " get one blank before them.
    return std::string(width - std::min(width, text.size()), ' ') + text;
}

// The size in k as the progress line shows it; blanks when it is not known.
std::string size_field(std::optional<std::uint32_t> size_bytes)
{
    // The division drops the remainder: 2047 bytes show as 1k, and fewer than 1024 as 0k.
    return right_aligned(size_bytes ? printed_number(*size_bytes / 1024) + "k" : "", size_width);
}

// Writes the one line of a listing and ends its state. A directory is set only once a header was
// read; without one, as for a listing that was not found, the entry's own number and an empty
// directory name stand in the line.
void write_listing_line(ListingLines& lines, const ListingEntry& entry, ListingEnding ending)
{
    std::string_view file_name = listing_file_name(entry.name);
    int number = lines.directory ? lines.directory->number : entry.entry_number;
    std::string name = lines.directory ? lines.directory->name : "";
    std::optional<std::uint32_t> size = lines.size_bytes;
    // size_bytes is not cleared with the other fields below, so it counts only together with a
    // directory. Without one it may be an earlier listing's, and the size on disk replaces it.
    if (!lines.directory)
        size = file_size(file_name);
    // The name is filled here to the width chosen for the run; listing_line itself fills only to
    // twelve characters.
    std::string line = listing_line(filled(std::string(file_name), lines.file_name_width), number,
                                    name, size, ending);
    if (lines.directory && lines.layout)
        line += " as " + std::string(layout_name(*lines.layout));
    write_line(lines.output, line);
    // Cleared after the line is written, or the next listing would take over this one's directory,
    // error mark or layout if it failed before its header.
    lines.directory.reset();
    lines.malformed = false;
    lines.layout.reset();
}

// Chooses the output by the error's number. Not found, a string too long and the errors without a
// case of their own end in a listing line; a listing that was not deleted or has changed gets a
// message alone, and the gathered state stays as it is.
void listing_failed(ListingLines& lines, const ListingEntry& entry, const RunError& error)
{
    std::string_view file_name = listing_file_name(entry.name);
    switch (error.number) {
    case error_number::file_not_found:
        write_listing_line(lines, entry, ListingEnding::not_found);
        break;
    case error_number::string_too_long:
        // The message goes out before the line, which clears the state.
        write_message(lines.output, std::string(run_text::read_errors_before_name) +
                                        std::string(file_name) +
                                        std::string(run_text::read_errors_after_name));
        write_listing_line(lines, entry, ListingEnding::read_errors);
        break;
    case error_number::listing_not_deleted:
        write_message(lines.output, error.file_name.value_or("") +
                                        std::string(run_text::not_deleted_after_name) +
                                        file_error_text(error.system_error));
        break;
    case error_number::listing_changed:
        write_message(lines.output,
                      error.file_name.value_or("") + std::string(run_text::changed_after_name));
        break;
    default:
        write_listing_line(lines, entry, ListingEnding::read_errors);
        break;
    }
}

// The text, its control characters as their glyphs, and a line break, written out at once; a
// stream that fails ends the run.
void put_line(std::FILE* stream, std::string_view stream_name, std::string_view text)
{
    // errno is read right after the failed write, before another call can change it.
    if (!write_line_to_stream(stream, text))
        raise_file_error(error_number::output_failed, stream_name, errno);
}

// A message line: the program's name, then the message.
std::string message_line(std::string_view message)
{
    return "pruneway: " + std::string(message);
}

// The ending error's messages: the handler's line, and the file with the system's reason.
std::vector<std::string> ending_error_messages(const RunError& error)
{
    std::vector<std::string> messages;
    // The run text begins with blanks, which are cut off for a message line.
    std::string_view unidentified = run_text::unidentified_error;
    // A full disk has its own text. Failed output gets no handler line, only the one that names
    // the stream; any other error is given by its number.
    if (error.number == error_number::disk_full)
        messages.emplace_back(run_text::disk_full);
    else if (error.number != error_number::output_failed)
        messages.push_back(std::string(unidentified.substr(unidentified.find_first_not_of(' '))) +
                           " - error " + std::to_string(error.number));
    if (error.file_name)
        messages.push_back(failed_file_text(error));
    return messages;
}

} // namespace

void write_line(const BatchOutput& output, std::string_view line)
{
    put_line(output.lines, "standard output", line);
}

void write_message(const BatchOutput& output, std::string_view message)
{
    put_line(output.messages, "standard error", message_line(message));
}

// Builds the columns from left to right, each at least as wide as its constant, then a blank and
// the ending.
std::string listing_line(std::string_view file_name, int number, std::string_view directory_name,
                         std::optional<std::uint32_t> size_bytes, ListingEnding ending)
{
    // The directory name is filled while it is still PC text, one byte to a character. After the
    // change to UTF-8 a glyph may take several bytes, and a width counted in bytes would leave the
    // column too narrow.
    return filled(std::string(file_name), file_name_width) +
           right_aligned(printed_number(number), number_width) +
           glyphs_in_utf8(filled(std::string(directory_name), directory_name_width)) +
           size_field(size_bytes) + " " + std::string(ending_text(ending));
}

// The callbacks hold the lines by reference, so the lines must outlive the sink and each copy of
// it.
ListingLoopSink listing_lines_sink(ListingLines& lines)
{
    ListingLoopSink sink;
    sink.progress.header_read = [&lines](const CurrentDirectory& directory,
                                         std::uint32_t size_bytes) {
        // Setting the directory also makes the size valid, so the two are stored together.
        lines.directory = directory;
        lines.size_bytes = size_bytes;
    };
    // One malformed record is enough: the mark stays until the listing's line is written, and
    // changes its ending to "converted with errors".
    sink.progress.malformed_record = [&lines] { lines.malformed = true; };
    sink.listing_finished = [&lines](const ListingEntry& entry) {
        write_listing_line(lines, entry,
                           lines.malformed ? ListingEnding::converted_with_errors
                                           : ListingEnding::converted);
    };
    sink.listing_failed = [&lines](const ListingEntry& entry, const RunError& error) {
        listing_failed(lines, entry, error);
    };
    return sink;
}

// Writes straight to the stream, since write_message would raise a new error out of the report of
// this one.
void report_ending_error(const BatchOutput& output, const RunError& error)
{
    // Once standard error fails as well, the run's status alone says that it ended.
    for (const std::string& message : ending_error_messages(error))
        if (!write_line_to_stream(output.messages, message_line(message)))
            return;
}

// The record count is there only after a conversion, so a run of the finder alone starts with the
// groups. A failed finder's line takes the place of the count, and the format error comes last, in
// two lines.
void write_summary(const BatchOutput& output, const BatchSummary& summary)
{
    if (summary.record_count)
        write_line(output, printed_number(*summary.record_count) +
                               std::string(run_text::records_processed));
    if (summary.finder_failed)
        write_line(output, run_text::finder_failed);
    else
        write_line(output,
                   printed_number(summary.group_count) + std::string(run_text::groups_noted));
    if (summary.format_error) {
        write_line(output, run_text::format_error_first);
        write_line(output, run_text::format_error_second);
    }
}
