// Converts any bytes as a listing: its header read and its lines turned into table records, in
// a naming mode and header layout that the input's first bytes choose, with no screen.
// Input: mode, layout, four custom layout numbers, entry number (2 bytes), repeat; the listing.

#include "common/table_layout.h"
#include "frontend/listings/listing_conversion.h"
#include "frontend/listings/listing_reader.h"
#include "frontend/listings/table_writer.h"
#include "frontend/run_error.h"
#include "tests/support/temporary_directory.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t choice_bytes = 9;
// A listing of up to one and a half read blocks: a line that crosses blocks, and the longest line.
constexpr std::size_t longest_listing_bytes = 96 * 1024;
constexpr std::uint8_t first_repeating_choice = 224;

struct ConversionChoice {
    NamingMode naming_mode = NamingMode::dir_numbers;
    HeaderLayout layout;
    int entry_number = 1;
    std::string listing;
};

// The layouts that the header question allows: a standard one, or custom numbers in the
// ranges that the custom questions accept.
HeaderLayout layout_of(const std::uint8_t* choice)
{
    switch (choice[0] % 4) {
    case 0:
        return channel1_layout;
    case 1:
        return wolkin_layout;
    default:
        break;
    }
    HeaderLayout layout;
    layout.first_entry_line = static_cast<std::int16_t>(2 + choice[1] % 98);
    layout.name_line = static_cast<std::int16_t>(1 + choice[2] % (layout.first_entry_line - 1));
    layout.name_column = static_cast<std::int16_t>(1 + choice[3] % 74);
    layout.number_column = static_cast<std::int16_t>(choice[4] % 75);
    return layout;
}

// The listing is the rest of the input, repeated when the repeat byte asks for it, so that
// small inputs reach long lines and the block boundaries.
std::string listing_of(std::uint8_t repeat, std::string_view body)
{
    std::size_t copies = 1;
    if (repeat >= first_repeating_choice && !body.empty())
        copies = std::min<std::size_t>(std::size_t{1} << (repeat - first_repeating_choice),
                                       longest_listing_bytes / body.size() + 1);
    std::string listing;
    listing.reserve(copies * body.size());
    for (std::size_t copy = 0; copy < copies; ++copy)
        listing.append(body);
    return listing;
}

ConversionChoice choice_of(const std::uint8_t* data, std::size_t size)
{
    constexpr NamingMode modes[] = {NamingMode::dir_numbers, NamingMode::names,
                                    NamingMode::one_file};
    ConversionChoice choice;
    choice.naming_mode = modes[data[0] % 3];
    choice.layout = layout_of(data + 1);
    // The one-file mode numbers its one listing 1.
    choice.entry_number = choice.naming_mode == NamingMode::one_file
                              ? 1
                              : 1 + (data[6] | data[7] << 8) % max_listings;
    choice.listing = listing_of(
        data[8], {reinterpret_cast<const char*>(data + choice_bytes), size - choice_bytes});
    return choice;
}

void require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// A directory that a progress line shows fits its place: the name ends by window column 31.
void check_directory(const CurrentDirectory& directory)
{
    require(directory.name.size() <= 25, "directory name longer than 25 characters");
}

// Converts the listing into the table as the listing loop does; the run-time error that
// ended it, or 0. The result counts what the table and the progress were handed.
int convert(const ConversionChoice& choice, TableWriter& writer)
{
    write_file("dir1", choice.listing);
    std::int32_t malformed_reported = 0;
    bool header_reported = false;
    RecordSink append = [&](const DirectoryRecord& record) {
        require(header_reported, "a record before the header was reported");
        append_record(writer, record);
    };
    ProgressSink progress;
    progress.header_read = [&](const CurrentDirectory& directory, std::uint32_t size_bytes) {
        check_directory(directory);
        require(size_bytes == choice.listing.size(), "the size is not the listing's length");
        header_reported = true;
    };
    progress.section_started = [&](const CurrentDirectory& directory) {
        require(choice.naming_mode == NamingMode::one_file, "a section outside the one-file mode");
        check_directory(directory);
    };
    progress.malformed_record = [&] { ++malformed_reported; };
    ListingResult result = convert_listing({"dir1", choice.entry_number}, choice.naming_mode,
                                           choice.layout, append, progress);
    require(result.records == writer.record_count, "records counted apart from the table");
    require(result.malformed_records == malformed_reported, "malformed records not reported");
    return result.error ? result.error->number : 0;
}

// The finished table holds exactly its counted records, each a live one of 81 bytes without
// a NUL byte, and no more records than the listing has lines (ended by CR or by LF).
void check_table(const TableWriter& writer, const std::string& listing)
{
    std::string table = read_file(std::string(table_file_name));
    std::uint32_t count = static_cast<std::uint32_t>(writer.record_count);
    require(table.size() == table_header_bytes + std::size_t{count} * table_record_bytes + 1,
            "table length does not match its record count");
    std::uint32_t stored_count = 0;
    std::memcpy(&stored_count, table.data() + record_count_offset, sizeof stored_count);
    require(stored_count == count, "header record count differs from the records written");
    require(static_cast<std::uint8_t>(table.back()) == end_of_table_marker, "no end marker");
    for (std::uint32_t record = 0; record < count; ++record)
        require(static_cast<std::uint8_t>(table[record_offset(record)]) == live_record_flag,
                "a record without the live flag");
    require(table.find('\0', table_header_bytes) == std::string::npos, "a record holds a NUL");
    std::size_t lines = static_cast<std::size_t>(std::count(listing.begin(), listing.end(), '\r') +
                                                 std::count(listing.begin(), listing.end(), '\n'));
    require(count <= lines + 1, "more records than lines");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < choice_bytes)
        return 0;
    TemporaryDirectory directory;
    ConversionChoice choice = choice_of(data, size);
    TableWriter writer = create_table();
    int error = convert(choice, writer);
    require(error == 0 || error == error_number::input_past_end ||
                error == error_number::string_too_long,
            "a run-time error that no listing may raise");
    finish_table(writer);
    check_table(writer, choice.listing);
    return 0;
}
