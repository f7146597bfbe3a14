#pragma once
// The members of the report's dupe groups on disk: each member's file, whether it holds the
// kept member's content, how sure a group is, and the bytes that its copies free for sure.

#include "filebase/disk_findings.h"
#include "filebase/listed_file.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The record's file: the one regular file that its name matches in a readable directory;
// nothing for a record of an area that is not mapped or not available, or whose name
// matches no regular file or more than one name.
const DiskFile* disk_file_of_record(const DiskCheck& check, std::uint32_t record);

// True when both are one file, or both were read whole and hold one content.
bool hold_one_content(const DiskFile& first, const DiskFile& second);

// Whether the member's file holds the kept member's content; nothing when either has no
// file on disk.
std::optional<bool> same_as_kept(const DiskCheck& check, std::uint32_t member_record,
                                 std::uint32_t kept_record);

enum class GroupConfidence {
    content, // every member is on disk, and all hold one content
    size,    // every listed size is a number, and all are one
    name,    // only the names match
};

std::string_view group_confidence_name(GroupConfidence confidence);

GroupConfidence group_confidence(const DiskCheck& check, std::span<const ListedFile> records,
                                 std::span<const std::uint32_t> member_records);

// The bytes on disk of the group's copies of the kept member's content, each file once and
// the kept member's own file not at all: what deleting them frees for sure.
std::uint64_t reclaimable_bytes_by_content(const DiskCheck& check,
                                           std::span<const std::uint32_t> member_records,
                                           std::uint32_t kept_record);
