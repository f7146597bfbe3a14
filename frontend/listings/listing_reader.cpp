#include "frontend/listings/listing_reader.h"

#include "common/program_contract.h"
#include "frontend/run_error.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr char carriage_return = '\r';
constexpr char line_feed = '\n';
constexpr char end_of_file_mark = 0x1A;
constexpr char tab = '\t', form_feed = '\f', escape = 0x1B;
constexpr char delete_byte = 0x7F;

constexpr std::size_t longest_name_text = 50;
constexpr std::size_t directory_name_length = 25;
constexpr std::size_t number_text_length = 3;

// A control byte that text does not hold: a program file has them before its first LF.
bool is_binary_control_byte(char byte)
{
    auto code = static_cast<unsigned char>(byte);
    bool control = code < ' ' || code == delete_byte;
    return control && byte != tab && byte != form_feed && byte != escape;
}

// Unix text when the first LF comes before any CR and only text stands before it.
LineEnds line_ends_of(std::string_view first_bytes)
{
    std::size_t first_line_end = first_bytes.find_first_of("\r\n");
    if (first_line_end == std::string_view::npos || first_bytes[first_line_end] != line_feed)
        return LineEnds::dos;
    std::string_view first_line = first_bytes.substr(0, first_line_end);
    return std::none_of(first_line.begin(), first_line.end(), is_binary_control_byte)
               ? LineEnds::unix_text
               : LineEnds::dos;
}

// Decides the line ends on the first block; then every NUL byte becomes a blank, so that no
// record holds one.
void prepare_block(Listing& listing)
{
    char* begin = listing.block.data();
    char* end = begin + listing.block_length;
    if (listing.line_ends == LineEnds::undecided)
        listing.line_ends = line_ends_of({begin, listing.block_length});
    if (std::memchr(begin, '\0', listing.block_length) != nullptr)
        std::replace(begin, end, '\0', ' ');
}

// The bytes of a block read from the file up to its first Ctrl-Z.
std::size_t length_before_end_mark(const char* bytes, std::size_t length)
{
    const void* mark = std::memchr(bytes, end_of_file_mark, length);
    return mark ? static_cast<std::size_t>(static_cast<const char*>(mark) - bytes) : length;
}

IoResult read_block_at(Listing& listing, std::uint64_t offset, char* bytes, std::size_t size)
{
    IoResult result = read_bytes_at(listing.file, offset, bytes, size);
    if (!result.ok())
        raise_file_error(error_number::file_access_error, listing.file_name, result.error_number);
    return result;
}

// The line ends that the listing's first block decides, read from its start: as a rule its
// first line end comes within a few bytes, so a small read comes first.
LineEnds line_ends_of_first_block(Listing& listing)
{
    std::vector<char> bytes(small_listing_block_bytes);
    IoResult result = read_block_at(listing, 0, bytes.data(), bytes.size());
    std::size_t length = length_before_end_mark(bytes.data(), result.bytes);
    std::string_view text(bytes.data(), length);
    bool decided = length < bytes.size() || text.find_first_of("\r\n") != std::string_view::npos;
    if (!decided) {
        bytes.resize(listing_block_bytes);
        result = read_block_at(listing, 0, bytes.data(), bytes.size());
        text = {bytes.data(), length_before_end_mark(bytes.data(), result.bytes)};
    }
    return line_ends_of(text);
}

// True when a byte waits in the block, reading the next block when this one is used up. A
// block ends at its first Ctrl-Z, and so does the listing.
bool byte_waiting(Listing& listing)
{
    if (listing.block_position < listing.block_length)
        return true;
    if (listing.ended || listing.ctrl_z_in_block) {
        listing.ended = true;
        return false;
    }
    IoResult result = read_block_at(listing, listing.next_read_offset, listing.block.data(),
                                    listing.block.size());
    listing.block_offset = listing.next_read_offset;
    listing.next_read_offset += result.bytes;
    listing.block_length = length_before_end_mark(listing.block.data(), result.bytes);
    listing.ctrl_z_in_block = listing.block_length < result.bytes;
    listing.block_position = 0;
    prepare_block(listing);
    listing.ended = listing.block_length == 0;
    return !listing.ended;
}

char line_end_byte(const Listing& listing)
{
    return listing.line_ends == LineEnds::unix_text ? line_feed : carriage_return;
}

// Passes over the line end byte at the block position, and in DOS text one LF directly after
// that CR.
void pass_line_end(Listing& listing)
{
    ++listing.block_position;
    if (listing.line_ends == LineEnds::unix_text)
        return;
    if (byte_waiting(listing) && listing.block[listing.block_position] == line_feed)
        ++listing.block_position;
}

// In Unix text a CR right before the LF belongs to the line end.
std::size_t length_without_carriage_return(const Listing& listing, std::string_view line)
{
    bool carriage_return_ends_line =
        listing.line_ends == LineEnds::unix_text && !line.empty() && line.back() == carriage_return;
    return line.size() - (carriage_return_ends_line ? 1 : 0);
}

// The characters of a line from column on (counted from 1), at most count of them.
std::string_view characters_from(std::string_view line, int column, std::size_t count)
{
    std::size_t start = static_cast<std::size_t>(column - 1);
    if (column < 1 || start >= line.size())
        return {};
    return line.substr(start, count);
}

// The number that a name of the DIRxx mode stands for, in any case and without leading zeros;
// 0 for another name.
int dir_number_of(const std::string& name)
{
    std::string upper = upper_case_name(name);
    if (!upper.starts_with("DIR") || upper.size() == 3 || upper.size() > 6 || upper[3] == '0')
        return 0;
    int number = 0;
    for (char character : std::string_view(upper).substr(3)) {
        if (character < '0' || character > '9')
            return 0;
        number = number * 10 + (character - '0');
    }
    return number <= max_listings ? number : 0;
}

// The value of the decimal number at the start of the text, a fraction after its point
// included; 0 when it starts with no digit or point.
double decimal_value(std::string_view text)
{
    double value = 0;
    double place = 0; // 0 before the point, then the place of the next digit after it
    for (char character : text) {
        if (character == '.' && place == 0) {
            place = 1;
            continue;
        }
        if (character < '0' || character > '9')
            break;
        if (place == 0) {
            value = value * 10 + (character - '0');
        } else {
            place /= 10;
            value += (character - '0') * place;
        }
    }
    return value;
}

// Reads count lines and keeps the last; the previous line stays when count is 0.
std::string read_lines_keeping_last(Listing& listing, int count, std::string last_line)
{
    for (int line = 0; line < count; ++line)
        last_line.assign(read_line(listing));
    return last_line;
}

void discard_lines(Listing& listing, int count)
{
    for (int line = 0; line < count; ++line)
        read_line(listing);
}

CurrentDirectory directory_of_name_line(std::string_view name_line, const HeaderLayout& layout,
                                        int entry_number)
{
    CurrentDirectory directory;
    directory.name = directory_name_text(name_line, layout.name_column);
    directory.number = layout.number_column > 0
                           ? directory_number_text(name_line, layout.number_column)
                           : static_cast<std::int16_t>(entry_number);
    return directory;
}

// Opens the listing found on disk by the opener: none found is a missing listing.
Listing open_found_listing(std::optional<std::string> disk_name,
                           std::optional<File> (*open_file)(std::string_view))
{
    if (!disk_name)
        raise_run_error(error_number::file_not_found);
    std::optional<File> file = open_file(*disk_name);
    // A listing that is there but cannot be read is no missing listing.
    if (!file)
        raise_file_error(error_number::file_access_error, *disk_name, last_file_error());
    Listing listing;
    listing.file = std::move(*file);
    listing.file_name = std::move(*disk_name);
    std::optional<FileStamp> stamp = file_stamp(listing.file);
    if (!stamp)
        raise_file_error(error_number::file_access_error, listing.file_name, last_file_error());
    listing.stamp = *stamp;
    listing.block.resize(listing_block_bytes);
    return listing;
}

} // namespace

std::vector<std::string> scan_names_mode_listings()
{
    std::vector<std::string> listings;
    for (const std::string& name : list_plain_files()) {
        if (listings.size() == max_listings)
            break;
        if (is_names_mode_listing_name(name))
            listings.push_back(name);
    }
    return listings;
}

std::string dir_listing_name(int number)
{
    return "dir" + std::to_string(number);
}

int highest_dir_listing_number()
{
    std::vector<int> numbers;
    for (const std::string& name : list_plain_files())
        if (int number = dir_number_of(name); number > 0)
            numbers.push_back(number);
    std::sort(numbers.begin(), numbers.end(), std::greater<>());
    // The DIRxx mode opens a name that is not in lower case only when no other name matches it.
    for (int number : numbers)
        if (find_plain_file(dir_listing_name(number)))
            return number;
    return 0;
}

std::string_view listing_file_name(std::string_view name)
{
    return name.substr(0, name.find_last_not_of(' ') + 1);
}

Listing open_listing(std::string_view name)
{
    return open_found_listing(find_plain_file(listing_file_name(name)), open_for_reading);
}

Listing open_listing_at_path(std::string_view path)
{
    return open_found_listing(find_plain_file_at(path), open_plain_file_at);
}

Listing open_listing_from(std::string_view name, std::uint64_t offset, std::size_t block_bytes)
{
    Listing listing = open_listing(name);
    listing.line_ends = line_ends_of_first_block(listing);
    listing.next_read_offset = offset;
    listing.block_offset = offset;
    listing.block.resize(block_bytes);
    return listing;
}

std::string_view read_line(Listing& listing)
{
    if (at_end(listing))
        raise_run_error(error_number::input_past_end);
    listing.line.clear();
    while (byte_waiting(listing)) {
        const char* begin = listing.block.data() + listing.block_position;
        const char* end = listing.block.data() + listing.block_length;
        const char* stop =
            static_cast<const char*>(std::memchr(begin, line_end_byte(listing), end - begin));
        if (stop == nullptr)
            stop = end;
        listing.block_position = static_cast<std::size_t>(stop - listing.block.data());
        // A line inside the block is handed out where it lies, unless the block is read again
        // for the LF that may follow its CR.
        bool line_in_block = listing.line.empty() && stop != end && stop + 1 != end;
        std::string_view text(begin, static_cast<std::size_t>(stop - begin));
        std::size_t length = length_without_carriage_return(listing, text);
        if (line_in_block && length <= max_line_length) {
            pass_line_end(listing);
            return text.substr(0, length);
        }
        listing.line.append(text);
        if (stop != end) {
            pass_line_end(listing);
            listing.line.resize(length_without_carriage_return(listing, listing.line));
            break;
        }
        // One byte more than a line holds: a CR at the block's end may belong to the line end.
        if (listing.line.size() > max_line_length + 1)
            raise_run_error(error_number::string_too_long);
    }
    if (listing.line.size() > max_line_length)
        raise_run_error(error_number::string_too_long);
    return listing.line;
}

bool at_end(Listing& listing)
{
    return !byte_waiting(listing);
}

std::uint32_t listing_size(const Listing& listing)
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(
        listing.stamp.size_bytes, std::numeric_limits<std::uint32_t>::max()));
}

std::uint64_t listing_position(const Listing& listing)
{
    return listing.block_offset + listing.block_position;
}

std::string directory_name_text(std::string_view line, int name_column)
{
    std::string_view text = characters_from(line, name_column, longest_name_text);
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    return std::string(text.substr(0, directory_name_length));
}

std::int16_t directory_number_text(std::string_view line, int number_column)
{
    std::string_view text = characters_from(line, number_column, number_text_length);
    std::size_t start = text.find_first_not_of(" \t\n");
    if (start == std::string_view::npos)
        return 0;
    text = text.substr(start);
    double sign = 1;
    if (text.front() == '+' || text.front() == '-') {
        sign = text.front() == '-' ? -1 : 1;
        text = text.substr(1);
    }
    // Under the default rounding mode a half goes to the even neighbour.
    return static_cast<std::int16_t>(std::nearbyint(sign * decimal_value(text)));
}

CurrentDirectory read_directory_header(Listing& listing, const HeaderLayout& layout,
                                       int entry_number)
{
    std::string name_line = read_lines_keeping_last(listing, layout.name_line, {});
    CurrentDirectory directory = directory_of_name_line(name_line, layout, entry_number);
    discard_lines(listing, layout.first_entry_line - layout.name_line - 1);
    return directory;
}

bool read_section_header(Listing& listing, const HeaderLayout& layout, int entry_number,
                         CurrentDirectory& directory)
{
    // The empty line that began the section is its line 1; with a name line of 1 it is the
    // name line itself.
    std::string name_line;
    if (layout.name_line > 1) {
        name_line = read_line(listing);
        if (name_line.empty())
            name_line.assign(read_line(listing));
        else if (name_line.front() == ' ')
            return false;
        name_line = read_lines_keeping_last(listing, layout.name_line - 2, std::move(name_line));
    }
    directory = directory_of_name_line(name_line, layout, entry_number);
    discard_lines(listing, layout.first_entry_line - layout.name_line - 1);
    return true;
}
