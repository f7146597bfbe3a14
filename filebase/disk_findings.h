#pragma once
// What the check against the disk leaves for the exports: the directories read, the files
// found there, each record's file, the findings of every class and the groups of files that
// hold one content under different names. Paths and names are UTF-8.

#include "filebase/content_hash.h"
#include "filebase/finding_class.h"
#include "platform/files.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A directory that one or more areas of the map resolve to, read once.
struct CheckedDirectory {
    std::string path;                 // as the first of its areas gives it
    std::vector<std::uint32_t> areas; // in the map, in map order
    std::string unavailable_reason;   // empty when it was read
};

// A regular file of a readable directory that a record lists, or that is an orphan. Files
// that are neither (the listings, FILES.BBS and the like) are not among them.
struct DiskFile {
    std::uint32_t directory = 0; // in DiskCheck::directories
    std::uint32_t area = 0;      // of the first record that lists it, else its directory's first
    std::string name;            // as on disk
    FileStamp stamp;             // as the directory scan found it
    bool listed = false;
    // Only where another file has its size, when it was read whole and did not change.
    std::optional<ContentHash> content;
};

struct Finding {
    FindingClass finding_class = FindingClass::missing;
    std::uint32_t area = 0;              // in the map
    std::optional<std::uint32_t> record; // the record found, for the classes of a record
    std::string name;                    // the listed name, or the name on disk of an orphan
    std::optional<std::uint64_t> listed_size;
    std::optional<std::uint64_t> disk_size;
    std::string path;   // where the file was looked for or found; the directory if unavailable
    std::string detail; // what the name is, the names that clash, or why unavailable
};

// Files of one content, of one size above 0, under at least two names.
struct SameContentGroup {
    ContentHash content;
    std::uint64_t size_bytes = 0;
    std::vector<std::uint32_t> files; // in DiskCheck::files, in its order
};

// A record with no file of its own on disk.
constexpr std::int32_t no_disk_file = -1;

// Made by check_files_on_disk, owned by its caller; the same on one core and on all.
struct DiskCheck {
    std::vector<std::string> area_names; // per area of the map: its full name, else the table's
    std::vector<CheckedDirectory> directories;
    std::vector<DiskFile> files;            // directory by directory, each in the order of its scan
    std::vector<std::int32_t> record_areas; // per record: its area in the map, or no_mapped_area
    std::vector<std::int32_t> record_files; // per record: its file in files, or no_disk_file
    // Per class in the order of finding_classes; each by area in map order, then by name.
    std::array<std::vector<Finding>, finding_class_count> findings;
    std::vector<SameContentGroup> same_content; // in the order of their first files
    std::vector<std::string> notices;           // lines for standard error
    std::uint64_t bytes_read = 0;               // of file contents
};

const std::vector<Finding>& findings_of_class(const DiskCheck& check, FindingClass finding_class);

bool is_shared(const CheckedDirectory& directory);

// A file's path for the exports.
std::string disk_file_path(const DiskCheck& check, const DiskFile& file);
