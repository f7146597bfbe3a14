#pragma once
// The prune plan: per dupe group the copy to keep and, for every other copy, remove or review
// and why. A plan never acts; it records what the check against the disk saw, for the apply to
// verify again. A copy is removed only when it and the kept copy are both on disk with one
// content read whole, it is no file already kept or removed, its area is not protected and its
// entry line stands once in its listing; every other copy is for review. Built by
// plan_building.h, written by plan_json.h and plan_text.h.

#include "common/export_options.h"
#include "common/program_contract.h"
#include "filebase/content_hash.h"
#include "filebase/listing_entry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A copy's file as the check found it.
struct PlanFile {
    std::string path{}; // absolute, UTF-8
    std::uint64_t size_bytes = 0;
    std::int64_t modified_nanoseconds = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::optional<ContentHash> content{}; // of the whole file; none when it was not read whole
    bool path_is_utf8 = true;             // else path shows U+FFFD for the bytes that are not
};

// A member of a group: its area and its file, when it has one on disk.
struct PlanCopy {
    std::string name{};      // listed, UTF-8; for the text, the JSON has the group's
    std::string area_key{};  // as the map writes it
    std::string area_name{}; // UTF-8
    std::optional<PlanFile> file{};
};

// The entry line of a copy in its area's listing, where the listing is there.
struct PlanListing {
    std::string path{};   // absolute, UTF-8
    int error_number = 0; // why the listing could not be read; 0 when it was
    EntryLineSearch search = EntryLineSearch::not_found;
    std::size_t line_number = 0; // from 1; 0, and the rest empty, unless found once
    std::string bytes{};         // without the line end
    std::size_t continuation_lines = 0;
    bool continued_by_mark = false; // a line beginning "|" or "+" follows
};

enum class PlanAction { remove, review };

// Why a copy is for review, each with a short fixed text (review_reason_text).
enum class ReviewReason {
    none, // the copy is removed
    not_on_disk,
    same_file_as_kept,
    same_file_as_removed,
    protected_area,
    path_not_utf8,
    size_differs,
    content_not_confirmed,
    content_differs,
    listing_unreadable,
    listing_line_not_found,
    listing_line_repeated,
    listing_entry_continued_by_mark,
};

std::string_view review_reason_text(ReviewReason reason);

struct CopyDecision {
    PlanAction action = PlanAction::review;
    ReviewReason reason = ReviewReason::not_on_disk;
};

// What the decision over one copy looks at.
struct CopyEvidence {
    const PlanFile* copy = nullptr; // none: the copy is not on disk
    const PlanFile* kept = nullptr; // none: no member of the group is on disk
    bool in_protected_area = false;
    std::span<const PlanFile* const> removed{}; // the group's copies already given a remove
    const PlanListing* listing = nullptr;       // none: the area's listing is not there
};

// Remove, or review with the first reason that holds.
CopyDecision decide_copy(const CopyEvidence& evidence);

// What the plan was made from.
struct PlanHeading {
    std::vector<std::string> command_line{};
    std::string made{}; // UTC, ISO 8601, such as 2026-12-26T03:40:12Z
    std::string listing_directory{};
    MatchMode match_mode = MatchMode::full_name;
    KeepRule keep_rule = default_keep_rule;
    std::vector<std::string> protected_areas{};
};

struct PlannedCopy {
    PlanCopy copy{};
    std::optional<PlanListing> listing{};
    CopyDecision decision{};
};

struct PlannedGroup {
    std::size_t group_number = 0;   // the report's, from 1
    std::string name{};             // the first member's listed name, UTF-8
    std::optional<PlanCopy> keep{}; // none when no member is on disk
    std::vector<PlannedCopy> copies{};
};

struct PlanTotals {
    std::uint64_t groups = 0;
    std::uint64_t remove_files = 0;
    std::uint64_t remove_bytes = 0;
    std::uint64_t review_groups = 0; // groups with a copy for review
};

// Owned by the export run that writes it.
struct PrunePlan {
    PlanHeading heading{};
    std::vector<PlannedGroup> groups{};
    PlanTotals totals{};
};

PlanTotals plan_totals(std::span<const PlannedGroup> groups);
