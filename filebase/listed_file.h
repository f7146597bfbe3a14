#pragma once
// A record of the directory table as the check against the disk reads it: five of its fields
// as the table stores them, and the values taken from them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The stored characters of one record's fields, in the PC character set with their trailing
// blanks; the caller's table outlives it. Records are numbered by their place in the list
// that the check is given.
struct ListedFile {
    std::string_view filename;  // FILENAME, 8 characters
    std::string_view ext;       // EXT, 3 characters
    std::string_view dno;       // DNO, right-aligned decimal text
    std::string_view directory; // DIRECTORY, the area name, 10 characters
    std::string_view size;      // SIZE as the listing wrote it
};

// An area as the table names it: DNO and DIRECTORY.
struct TableArea {
    int number = 0;
    std::string_view name; // as stored, without trailing blanks
    bool operator==(const TableArea&) const = default;
};

// FILENAME and EXT without their trailing blanks, joined by a dot (FILENAME alone when EXT is
// blank), in UTF-8.
std::string listed_name(const ListedFile& record);

// The area name without trailing blanks, in UTF-8.
std::string area_name_text(std::string_view stored_name);

// DNO as a number: blanks, an optional minus sign, digits and blanks; nothing for any other
// text.
std::optional<int> area_number(std::string_view dno);

// SIZE when it holds only digits, with blanks before or after them.
std::optional<std::uint64_t> listed_size_bytes(std::string_view size);

// The areas of the table, each once, in the order of their first record.
std::vector<TableArea> table_areas(std::span<const ListedFile> records);
