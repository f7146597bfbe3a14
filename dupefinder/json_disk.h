#pragma once
// The JSON export's parts that the check against the disk adds: each member's file and
// content, each group's confidence, and the disk object of the findings.

#include "dupefinder/disk_context.h"

#include <cstdint>
#include <span>
#include <string>

// ,"disk_path":…,"disk_size":…,"content":…,"same_as_kept":… for the member's record.
void append_member_on_disk(std::string& text, const DiskContext& disk, std::uint32_t record,
                           std::uint32_t kept_record);

// ,"confidence":… for the group of the records.
void append_group_confidence(std::string& text, const DiskContext& disk,
                             std::span<const std::uint32_t> records);

// The disk object: a list per class, the same-content groups, the shared directories and the
// counts.
void append_disk_object(std::string& text, const DiskContext& disk);
