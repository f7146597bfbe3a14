// Converts any bytes as a listing: its header read and its lines turned into table records on
// an in-memory screen, in a naming mode and header layout that the input's first bytes choose.
// Input: mode, layout, four custom layout numbers, entry number (2 bytes), repeat; the listing.

#include "common/table_layout.h"
#include "frontend/listings/line_parser.h"
#include "frontend/listings/listing_reader.h"
#include "frontend/listings/table_writer.h"
#include "frontend/run_error.h"
#include "frontend/ui/text_window.h"
#include "tests/support/temporary_directory.h"

#include <algorithm>
#include <array>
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

// Runs the conversion as the main driver does for one listing; the run-time error that ended
// it, or 0.
int convert_listing(Console& console, const ConversionChoice& choice, TableWriter& writer)
{
    write_file("dir1", choice.listing);
    try {
        Listing listing = open_listing("dir1");
        CurrentDirectory directory =
            read_directory_header(listing, choice.layout, choice.entry_number);
        require(directory.name.size() <= 25, "directory name longer than 25 characters");
        ListingProgress progress;
        convert_lines(console, listing, choice.naming_mode, choice.layout, choice.entry_number,
                      directory, writer, progress);
    } catch (const RunError& error) {
        return error.number;
    }
    return 0;
}

// True when the cells from one screen position to another, both counted from 1, hold nothing.
bool cells_untouched(const TextScreen& screen, int first_row, int first_column, int last_row,
                     int last_column)
{
    static const std::array<std::uint8_t, screen_bytes> untouched{};
    int begin = cell_offset(first_row, first_column);
    int end = cell_offset(last_row, last_column) + 2;
    return std::memcmp(screen.cells.data() + begin, untouched.data(),
                       static_cast<std::size_t>(end - begin)) == 0;
}

// Nothing is printed outside the question window.
void check_screen(const TextScreen& screen)
{
    const TextWindow& window = question_window;
    bool outside_untouched =
        cells_untouched(screen, 1, 1, window.top_row, window.left_column - 1) &&
        cells_untouched(screen, window.bottom_row, window.right_column + 1, screen_rows,
                        screen_columns);
    for (int row = window.top_row; row < window.bottom_row; ++row)
        outside_untouched =
            outside_untouched &&
            cells_untouched(screen, row, window.right_column + 1, row + 1, window.left_column - 1);
    require(outside_untouched, "a cell outside the question window was written");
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
    TextScreen screen;
    Console console{screen};
    set_question_window(console);
    TableWriter writer = create_table();
    int error = convert_listing(console, choice, writer);
    require(error == 0 || error == error_number::input_past_end ||
                error == error_number::string_too_long,
            "a run-time error that no listing may raise");
    finish_table(writer);
    check_table(writer, choice.listing);
    check_screen(screen);
    return 0;
}
