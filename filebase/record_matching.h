#pragma once
// The records of one directory's areas against the directory's entries: each record finds
// its file by name without regard to case, and the regular files that no record lists are
// orphans, but for the listings and description files.

#include "filebase/area_directory.h"
#include "filebase/area_map.h"
#include "filebase/disk_findings.h"
#include "filebase/listed_file.h"

#include <cstdint>
#include <span>
#include <vector>

// What the check knows of the table before any directory is read.
struct MatchInput {
    const AreaMap& map;
    std::span<const ListedFile> records;
    std::span<const std::int32_t> record_areas; // per record, its area in the map
};

// One directory's part of the check; its files are numbered from 0.
struct DirectoryMatch {
    std::vector<Finding> findings;
    std::vector<DiskFile> files;
};

// Matches the records of the directory, given in record order, against its scan, and gives
// each of them its file in record_files (no_disk_file when it has none).
DirectoryMatch match_directory(const MatchInput& input, const CheckedDirectory& directory,
                               std::uint32_t directory_index,
                               std::span<const std::uint32_t> directory_records,
                               const DirectoryScan& scan, std::span<std::int32_t> record_files);
