#pragma once
// The check of the table's file areas against their directories on disk.
//
// The area map (area_map.h) says where each area's files live; areas whose directories are
// one directory share it, and it is read once (area_lookup.h). Each directory is read without
// opening or following anything in it (area_directory.h); a directory that cannot be read,
// or is empty while its areas list files, is unavailable, so that a sleeping or unmounted
// disk never looks like deleted files. Every record of a mapped area looks its file up by
// name without regard to case, and what does not agree becomes a finding of one class
// (record_matching.h). The files whose size another file shares are hashed on every core, a
// first part first (file_contents.h), which gives the groups of one content under different
// names and, for the dupe groups of the report, each member's file and content
// (member_on_disk.h). Nothing is written into the directories and nothing is printed: the
// results are plain data (disk_findings.h) for the exports (disk_csv.h) and lines for
// standard error.

#include "filebase/area_map.h"
#include "filebase/content_hash.h"
#include "filebase/disk_findings.h"
#include "filebase/listed_file.h"

#include <span>

struct DiskCheckOptions {
    int thread_count = 0; // 0: every usable core
    AfterFirstBlock after_first_block{};
};

// Checks the records of the table, numbered by their place in the list, against the
// directories of the map.
DiskCheck check_files_on_disk(const AreaMap& map, std::span<const ListedFile> records,
                              const DiskCheckOptions& options = {});
