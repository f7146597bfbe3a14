#pragma once
// One area directory read from the disk: the name, kind and stamp of each of its entries,
// found without following a link and without opening any of them.

#include "platform/files.h"
#include "platform/path_identity.h"

#include <string>
#include <string_view>
#include <vector>

struct DirectoryEntry {
    std::string name;       // as on disk
    std::string upper_name; // the name upper-cased, as records are matched
    NodeKind kind = NodeKind::regular_file;
    FileStamp stamp;
};

// The entries sorted by their upper-cased names, then by their names; or the errno that
// makes the directory unavailable: it cannot be opened, is not a directory, or reading it or
// an entry's status fails.
struct DirectoryScan {
    std::vector<DirectoryEntry> entries;
    int error_number = 0;
};

DirectoryScan scan_directory(const std::string& path);

// What an entry that is not a regular file is, such as "a symbolic link".
std::string_view entry_kind_text(NodeKind kind);
