#pragma once
// The whole of a text file read into memory: the area map, an area's listing.

#include <string>

// The file's bytes, or the errno of the failure.
struct FileText {
    std::string text;
    int error_number = 0;
};

FileText read_whole_text(const std::string& path);
