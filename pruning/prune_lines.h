#pragma once
// The lines of an apply or an undo on standard output, one for each thing done or left, and
// their totals; a line that cannot be written makes the run a failure.

#include <string>
#include <string_view>

enum class DryRun { no, yes };

// Owned by one apply or undo; counts what its lines told.
struct PruneTally {
    DryRun dry_run = DryRun::no;
    int moved = 0;
    int deleted = 0;
    int skipped = 0;
    int for_review = 0;
    int entries_taken_out = 0;
    int listings_written = 0;
    int files_restored = 0;
    int listings_restored = 0;
    bool output_failed = false;
    int output_error_number = 0; // the errno of the first line that could not be written
};

// Writes the line on standard output, its control characters shown as glyphs.
void print_prune_line(PruneTally& tally, std::string_view line);

void print_kept(PruneTally& tally, const std::string& path);
void print_for_review(PruneTally& tally, const std::string& path, const std::string& reason);
void print_moved(PruneTally& tally, const std::string& path, const std::string& held);
void print_deleted(PruneTally& tally, const std::string& path);
void print_skipped(PruneTally& tally, const std::string& path, const std::string& reason);
void print_listing_written(PruneTally& tally, const std::string& path, int entries,
                           const std::string& held);
// A listing that the apply leaves as it was, and so the copies of its entries in the holding
// directory; counted as a skip.
void print_listing_left(PruneTally& tally, const std::string& path, const std::string& problem,
                        const std::string& holding);

// The totals line of an apply, and its exit status: 0 when every action was applied, 3 when
// any was skipped, 1 when a line could not be written.
int end_apply(PruneTally& tally);

void print_restored_file(PruneTally& tally, const std::string& path);
void print_restored_listing(PruneTally& tally, const std::string& path);
// The totals line of an undo, and its exit status as end_apply's.
int end_undo(PruneTally& tally);

// The line for standard error of a run whose output failed.
std::string output_failure_line(const PruneTally& tally);
