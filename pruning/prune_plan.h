#pragma once
// A prune plan as pairscan --plan writes it (format "pairscan-prune-plan", version 1): the
// listing directory it was made for and, group by group, one action for every copy other
// than the kept one, each with what the apply verifies again.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A file as the plan saw it; path and the rest are unset for a member that was not on disk.
struct FileFacts {
    std::string area_key;
    std::string area_name;
    std::optional<std::string> path;
    std::uint64_t size = 0;
    std::int64_t mtime_ns = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::optional<std::string> content; // XXH3-128 as 32 lowercase hex digits
};

// The entry of a listing that a removed copy takes out with it.
struct ListingEntry {
    std::string path;
    std::uint64_t line = 0; // from 1
    std::string bytes;      // the line without its line end, decoded from the plan's hex
    std::uint64_t continuation_lines = 0;
};

enum class PlannedAction { remove, review };

// Owned by the plan; one copy of one group.
struct PlanAction {
    PlannedAction action = PlannedAction::review;
    std::string reason; // of a review
    int group = 0;
    FileFacts copy;
    std::optional<FileFacts> kept;
    std::optional<ListingEntry> listing;
};

// Owned by the apply that read it; unchanged after reading.
struct PrunePlan {
    std::string path;    // the plan file, absolute
    std::string content; // XXH3-128 of the plan file's bytes, as hex
    std::string listing_directory;
    std::vector<PlanAction> actions; // every group's, in the plan's order
};

// A plan read, or the problem that keeps it from being used: one line that names the file.
struct PlanReading {
    std::optional<PrunePlan> plan;
    std::string problem;
};

PlanReading read_prune_plan(const std::string& path);
