#pragma once
// The directory that the listing (or the section of the one-file listing) being read belongs
// to, as its header names it. Set by the header readers; copied into every record.

#include <cstdint>
#include <string>

struct CurrentDirectory {
    std::string name; // at most 25 characters
    std::int16_t number = 0;
    bool operator==(const CurrentDirectory&) const = default;
};
