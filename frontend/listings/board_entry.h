#pragma once
// A file entry of a board's own listing (FILES.BBS and the like) as its reader finds it, and
// the record that it gives: the same record as an entry line of a DIRxx listing.

#include "frontend/listings/current_directory.h"
#include "frontend/listings/directory_record.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What a reader finds on an entry line. Valid until the reader reads on.
struct BoardEntry {
    std::string_view name;                   // as the line writes it, quotes taken off
    std::optional<std::uint64_t> size_bytes; // none when the line gives no size
    std::optional<std::string> date;         // MM-DD-YY; none when the line gives no date
    std::string_view description;            // its first line
};

// A reader hands each entry to the sink, in listing order.
using BoardEntrySink = std::function<void(const BoardEntry& entry)>;

// The listed file as the disk holds it.
struct FileOnDisk {
    std::uint64_t size_bytes = 0;
    std::chrono::year_month_day modified; // the day of its last change
};

// What the disk holds under a listed name, asked for an entry whose line lacks its size or
// date; none when the disk holds no such file or the caller does not ask.
using FileOnDiskLookup = std::function<std::optional<FileOnDisk>(std::string_view name)>;

// True when the name has the DOS form: at most eight characters, then at most a "." and
// three more; a longer name is cut to fit the table.
bool fits_dos_name(std::string_view name);

// The name as its record holds it, cut as a DIRxx name column cuts it: FILENAME, then a "."
// and EXT when EXT is not blank.
std::string name_as_recorded(std::string_view name);

// The SIZE of a size as a listing's size column holds it: the digits right-aligned in eight
// characters; eight blanks for a size of more than eight digits, which the field cannot hold.
std::string size_column_text(std::uint64_t size_bytes);

// The day as a listing writes its date: MM-DD-YY.
std::string listing_date_text(std::chrono::year_month_day day);

// The record of the entry in the directory. A size or date that the line lacks comes from the
// file on disk when the lookup finds it; else SIZE stays empty and FILEDATE holds only the
// century, as in the record of a DIRxx line that ends before them.
void put_board_entry(const BoardEntry& entry, const CurrentDirectory& directory,
                     const FileOnDiskLookup& file_on_disk, DirectoryRecord& record);
