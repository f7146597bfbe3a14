#pragma once
// One area directory read from the disk: the name, kind and stamp of each of its entries,
// found without following a link and without opening any of them.

#include "platform/files.h"
#include "platform/path_identity.h"

#include <span>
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

// The entries of the scan whose upper-cased names are the key.
std::span<const DirectoryEntry> entries_named(const DirectoryScan& scan, const std::string& key);

// The regular file of the scan that the name names, as a DOS name names it: the entry of that
// exact name first, else the one entry whose name matches it ignoring case; none when there is
// no such entry, or several, or the entry is no regular file.
const DirectoryEntry* regular_file_named(const DirectoryScan& scan, std::string_view name);

// What an entry that is not a regular file is, such as "a symbolic link".
std::string_view entry_kind_text(NodeKind kind);
