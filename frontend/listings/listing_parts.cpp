#include "frontend/listings/listing_parts.h"

#include "frontend/listings/listing_reader.h"
#include "frontend/run_error.h"

namespace {

// The most lines that a section header reads after the empty line that begins it: up to the
// name line, one more when an empty line follows, and the rest of the header.
int lines_a_section_header_reads(NamingMode naming_mode, const HeaderLayout& layout)
{
    return naming_mode == NamingMode::one_file ? layout.first_entry_line - 1 : 0;
}

// Two bytes before the offset tell whether a line begins at it: the line before ends with a
// CR or a CR and its LF, and a lone LF ends none in DOS text.
constexpr std::uint64_t bytes_before_the_offset = 2;

// The cut near the offset, as the lines read from there give it; lines there that cannot be
// read raise their run-time error.
std::uint64_t read_part_cut(std::string_view name, std::uint64_t offset, NamingMode naming_mode,
                            const HeaderLayout& layout)
{
    Listing listing = open_listing_from(name, offset - std::min(offset, bytes_before_the_offset),
                                        small_listing_block_bytes);
    while (!at_end(listing) && listing_position(listing) < offset)
        read_line(listing);
    int lines_without_an_empty_one = 0;
    while (lines_without_an_empty_one < lines_a_section_header_reads(naming_mode, layout) &&
           !at_end(listing))
        lines_without_an_empty_one =
            read_line(listing).empty() ? 0 : lines_without_an_empty_one + 1;
    return listing_position(listing);
}

} // namespace

std::optional<std::uint64_t> find_part_cut(std::string_view name, std::uint64_t offset,
                                           NamingMode naming_mode, const HeaderLayout& layout)
{
    std::uint64_t cut = 0;
    if (run_error_of([&] { cut = read_part_cut(name, offset, naming_mode, layout); }))
        return std::nullopt;
    return cut;
}
