#pragma once
// What the journal's records say, as the apply writes them and as resume and undo read them
// back: the runs, each opened by a start record naming its plan, and their steps on files and
// listings, each begun, then done or skipped.

#include "platform/files.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the apply does with a copy that it removes: keeps it in the holding directory, or
// deletes it.
enum class CopyDisposal { hold, delete_file };

enum class StepState { begun, done, skipped };

// A copy moved into the holding directory or deleted.
struct FileStep {
    std::size_t action = 0; // its place among the plan's actions
    CopyDisposal disposal = CopyDisposal::hold;
    std::string path;
    std::string held; // where it is kept; empty for a delete
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    StepState state = StepState::begun;
};

// A listing written anew without some of its entries, its original kept as held.
struct ListingStep {
    std::string path;
    std::string held;
    FileStamp original;
    std::uint64_t new_size = 0;
    std::string new_content; // XXH3-128 as hex
    std::optional<FileStamp> written;
    std::vector<std::size_t> actions; // whose entries it takes out
    StepState state = StepState::begun;
};

// An action that the run left out, and why.
struct SkippedAction {
    std::size_t action = 0;
    std::string path;
    std::string reason;
};

// One apply as its journal records tell it.
struct JournalRun {
    std::size_t ordinal = 0; // 1 for the journal's first run
    std::string plan_path;
    std::string plan_content;
    std::string listing_directory;
    CopyDisposal disposal = CopyDisposal::hold;
    std::vector<FileStep> files;
    std::vector<ListingStep> listings;
    std::vector<SkippedAction> skipped;
    std::vector<std::string> finished_units;
    bool finished = false;
    bool undone = false;
};

// The runs of the records; a record that is not of the journal's form throws json::exception.
std::vector<JournalRun> runs_of(const std::vector<nlohmann::json>& records);

// The runs of the journal at the path; nothing when it cannot be read or is not of the
// journal's form, and the problem names the file and why.
std::optional<std::vector<JournalRun>> journal_runs(const std::string& path, std::string& problem);

// Adds what a record of a step says to the run: a later record of a step replaces what the
// earlier ones said of it.
void note_record(JournalRun& run, const nlohmann::json& record);

nlohmann::json start_record(const JournalRun& run);
nlohmann::json file_step_record(const FileStep& step);
nlohmann::json listing_step_record(const ListingStep& step);
nlohmann::json skipped_record(const SkippedAction& skipped);
nlohmann::json unit_finished_record(const std::string& unit);
nlohmann::json run_finished_record();
// Closes every run before it: an undo has put back what they did.
nlohmann::json undone_record();
