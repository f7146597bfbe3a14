#pragma once
// Which files are the listings of a run, and reading one: lines, its size, its headers.
// Failures are run-time errors: 53 no such listing, 62 a read past its end, 15 a line longer
// than 32,750 characters.

#include "frontend/listings/current_directory.h"
#include "frontend/listings/header_layout.h"
#include "platform/files.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int max_listings = 999;
constexpr std::size_t max_line_length = 32750;

// An open listing, read in large blocks; closes itself.
struct Listing {
    File file;
    std::uint32_t size_bytes = 0;
    std::vector<char> block;
    std::size_t block_position = 0;
    bool ended = false; // no byte left, or a Ctrl-Z reached
};

// The listings of the names mode: plain files in directory order, without the dupe finder's
// and the system's own files, at most 999.
std::vector<std::string> scan_names_mode_listings();

// Opens the listing of this DOS name (trailing blanks are not part of it).
Listing open_listing(std::string_view name);

std::string read_line(Listing& listing);
bool at_end(Listing& listing);
std::uint32_t listing_size(const Listing& listing);

// Reads the header at the start of a listing: the next line read is its first entry line.
CurrentDirectory read_directory_header(Listing& listing, const HeaderLayout& layout,
                                       int entry_number);

// Reads the header of a section of the one-file listing that an empty line began. False when
// the section start is abandoned (the directory stays as it was).
bool read_section_header(Listing& listing, const HeaderLayout& layout, int entry_number,
                         CurrentDirectory& directory);
