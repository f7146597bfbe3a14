#pragma once
// A large listing cut into parts that convert apart and give together what the whole listing
// gives. A cut lies at a line start where no section header of the one-file listing can be
// being read, and it is found from the bytes after a nominal offset alone, so that the part
// before it and the part after it find the same line start.

#include "frontend/listings/header_layout.h"

#include <cstdint>
#include <optional>
#include <string_view>

struct ListingPart {
    std::uint64_t start = 0; // a line start; 0: the listing's beginning, its header first
    // The cut from which on the part's lines are the next part's; none: the listing's end.
    std::optional<std::uint64_t> end;
};

// The cut near the offset: the first line start at or after it that follows, in the one-file
// mode, as many lines without an empty one as a section header reads, so that none is being
// read there. The listing's end when the listing ends first; none when the lines there cannot
// be read, as an overlong line, which the part before then reads on to.
std::optional<std::uint64_t> find_part_cut(std::string_view name, std::uint64_t offset,
                                           NamingMode naming_mode, const HeaderLayout& layout);
