#pragma once
// Two open files of one size compared byte for byte, each hashed with XXH3-128 on the same
// read.

#include "filebase/content_hash.h"
#include "platform/files.h"

#include <cstdint>

struct ComparedFiles {
    bool same_bytes = false; // both hold size bytes, and they are equal
    ContentHash first;
    ContentHash second;
    int error_number = 0; // of a failed read
};

// Reads the first size bytes of each; the caller checks by their status that neither changed
// meanwhile.
ComparedFiles compare_files(File& first, File& second, std::uint64_t size);
