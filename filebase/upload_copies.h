#pragma once
// The copies of uploaded files in the file areas: a file of a mapped area's directory whose
// size and XXH3-128 equal an upload's holds it, whatever its name. Only the files of an
// upload's size are read, and nothing is written.

#include "filebase/area_map.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A file on disk that holds an upload's bytes.
struct UploadCopy {
    std::string path;   // as the map's directory leads to it
    std::uint32_t area; // the first area of the map whose directory holds it
};

// What was found for one upload: its copies, directory by directory in map order and by name
// in each; or why the upload itself cannot be read.
struct UploadCopies {
    std::vector<UploadCopy> copies;
    std::string problem; // empty when the upload was read
};

// Made by find_upload_copies, owned by its caller.
struct UploadCopySearch {
    std::vector<UploadCopies> uploads; // one for each upload, in the order given
    std::vector<std::string> notices;  // directories and files that could not be read
};

// Looks for the uploads at the paths in the map's directories. An upload that lies in one of
// them is not its own copy (one device and inode), and an empty upload has none. A directory
// or file there that cannot be read is left out with a notice.
UploadCopySearch find_upload_copies(const AreaMap& map, std::span<const std::string> upload_paths);
