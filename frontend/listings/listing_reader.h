#pragma once
// Which files are the listings of a run, and reading one: lines, its size, its headers.
// Failures are run-time errors: 53 no such listing, 62 a read past its end, 15 a line longer
// than 32,750 characters, and the file access error, with the file and the system's reason,
// for a listing that is there but cannot be read.

#include "frontend/listings/current_directory.h"
#include "frontend/listings/header_layout.h"
#include "platform/files.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int max_listings = 999;
constexpr std::size_t max_line_length = 32750;

// Listings are read in blocks of this size, never byte by byte; a few lines in small ones.
constexpr std::size_t listing_block_bytes = 64 * 1024;
constexpr std::size_t small_listing_block_bytes = 4 * 1024;

// How the lines of a listing end: CR (with an LF after it) as DOS wrote them, or LF as Unix
// does. The first block read decides.
enum class LineEnds { undecided, dos, unix_text };

// An open listing, read in large blocks; closes itself.
struct Listing {
    File file;
    std::string file_name; // its name on disk, for the message of a failed read
    FileStamp stamp;       // of the file as it was opened
    std::vector<char> block;
    std::uint64_t block_offset = 0;     // where in the file the block begins
    std::uint64_t next_read_offset = 0; // where the next block is read from
    std::size_t block_length = 0;       // bytes of the block read from the file, up to a Ctrl-Z
    bool ctrl_z_in_block = false;       // the listing ends where the block ends
    std::size_t block_position = 0;
    std::string line;   // the line read last when it did not lie inside one block
    bool ended = false; // no byte left, or a Ctrl-Z reached
    LineEnds line_ends = LineEnds::undecided;
};

// The listings of the names mode: plain files in directory order, without the dupe finder's
// and the system's own files, at most 999.
std::vector<std::string> scan_names_mode_listings();

// The listing of the DIRxx mode that stands for the number: "dir" and its decimal digits.
std::string dir_listing_name(int number);

// The highest number from 1 to 999 whose DIRxx listing is present, as the DIRxx mode opens it
// (its name in any case); 0 when there is none.
int highest_dir_listing_number();

// Opens the listing of this DOS name (trailing blanks are not part of it).
Listing open_listing(std::string_view name);

// Opens the listing at a path, absolute or from the working directory, whose file name is a DOS
// name of its directory: the listing of an area that lives elsewhere.
Listing open_listing_at_path(std::string_view path);

// Opens the listing to be read from the offset on, with the line ends that its first block
// decides, in blocks of the given size (a small one to read a few lines).
Listing open_listing_from(std::string_view name, std::uint64_t offset,
                          std::size_t block_bytes = listing_block_bytes);

// The file name of a listing named in the listing list: without the blanks that the answer
// field filled it with.
std::string_view listing_file_name(std::string_view name);

// The next line without its line end: CR, or CR LF; a lone LF is part of the line. A listing
// whose first LF comes before any CR, after text without control bytes (tab, form feed and Esc
// aside), is Unix text: there each LF ends a line, with a CR right before it. A Ctrl-Z ends
// the listing, and nothing after it is read; a NUL byte reads as a blank. The text stays valid
// until the listing is used again.
std::string_view read_line(Listing& listing);
// True when no byte is left or a Ctrl-Z comes next.
bool at_end(Listing& listing);
// The listing's length in bytes.
std::uint32_t listing_size(const Listing& listing);
// Where in the file the next line begins: its offset.
std::uint64_t listing_position(const Listing& listing);

// The directory name that a header line gives: from the name column on, at most 50
// characters, blanks (not tabs) cut off at both ends, then its first 25 characters.
std::string directory_name_text(std::string_view line, int name_column);

// The directory number that a header line gives: the three characters at the number column
// read as a number after blanks, tabs and line feeds, a fraction taken to the nearest whole
// number and a half to the even one; 0 when nothing there reads as one.
std::int16_t directory_number_text(std::string_view line, int number_column);

// Reads the header at the start of a listing: the next line read is its first entry line.
CurrentDirectory read_directory_header(Listing& listing, const HeaderLayout& layout,
                                       int entry_number);

// Reads the header of a section of the one-file listing that an empty line began. False when
// the section start is abandoned (the directory stays as it was).
bool read_section_header(Listing& listing, const HeaderLayout& layout, int entry_number,
                         CurrentDirectory& directory);
