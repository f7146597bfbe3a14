/*
 * Prints a line on standard output for each outcome and counts it in the PruneTally that the
 * caller passes along. The lines all go through print_prune_line, which notes a failed write in
 * the tally and lets the run go on. At the end the totals and the exit status are derived from the
 * same tally, so end_apply or end_undo has to come after the other calls. The tally's dry-run flag
 * changes the wording, not the counting.
 */
#include "pruning/prune_lines.h"

#include "common/program_contract.h"
#include "platform/stream_output.h"

#include "platform/files.h"

#include <cerrno>
#include <cstdio>

namespace {

// "moved" or, in a dry run, "would move".
std::string verb(const PruneTally& tally, std::string_view done, std::string_view planned)
{
    return std::string(tally.dry_run == DryRun::yes ? planned : done);
}

// The text brings its own spaces and punctuation: 3 and "moved, " give "3 moved, ".
std::string count_of(int count, std::string_view what)
{
    return std::to_string(count) + " " + std::string(what);
}

// "1 listing" or "2 listings".
std::string count_of(int count, std::string_view one, std::string_view more)
{
    return count_of(count, count == 1 ? one : more);
}

// A failed write outranks skips: with output_failed set and 2 skipped the status is failure, not
// actions_skipped.
int exit_status(const PruneTally& tally)
{
    if (tally.output_failed)
        return exit_code::failure;
    return tally.skipped > 0 ? exit_code::actions_skipped : exit_code::success;
}

} // namespace

void print_prune_line(PruneTally& tally, std::string_view line)
{
    // Later lines are still tried after a failure, but only the first errno is kept, read before
    // another call can change it.
    if (!write_line_to_stream(stdout, line) && !tally.output_failed) {
        tally.output_failed = true;
        tally.output_error_number = errno;
    }
}

// Counts nothing, so kept files show neither in the totals nor in the exit status.
void print_kept(PruneTally& tally, const std::string& path)
{
    print_prune_line(tally, "kept: " + path);
}

void print_for_review(PruneTally& tally, const std::string& path, const std::string& reason)
{
    // Counted apart from skipped, so reviews alone leave the exit status at success.
    ++tally.for_review;
    print_prune_line(tally, "for review: " + path + ": " + reason);
}

void print_moved(PruneTally& tally, const std::string& path, const std::string& held)
{
    ++tally.moved;
    print_prune_line(tally, verb(tally, "moved: ", "would move: ") + path + " to " + held);
}

void print_deleted(PruneTally& tally, const std::string& path)
{
    ++tally.deleted;
    print_prune_line(tally, verb(tally, "deleted: ", "would delete: ") + path);
}

void print_skipped(PruneTally& tally, const std::string& path, const std::string& reason)
{
    ++tally.skipped;
    print_prune_line(tally, verb(tally, "skipped: ", "would skip: ") + path + ": " + reason);
}

void print_listing_left(PruneTally& tally, const std::string& path, const std::string& problem,
                        const std::string& holding)
{
    // One listing left is enough to end the apply with actions_skipped.
    ++tally.skipped;
    print_prune_line(tally, "listing left as it was: " + path + ": " + problem +
                                " (its copies stay in " + holding + ")");
}

void print_listing_written(PruneTally& tally, const std::string& path, int entries,
                           const std::string& held)
{
    ++tally.listings_written;
    // Two listings with 3 and 1 entries end as "4 listing entries taken out of 2 listings".
    tally.entries_taken_out += entries;
    std::string line = verb(tally, "listing: ", "would change listing: ") + path + ": " +
                       count_of(entries, "entry", "entries") + " taken out";
    if (tally.dry_run == DryRun::no)
        line += ", the original kept as " + held;
    print_prune_line(tally, line);
}

int end_apply(PruneTally& tally)
{
    bool dry = tally.dry_run == DryRun::yes;
    // Printed before the status is worked out, so that a failure to write this very line counts
    // too. With 2 moved, 1 skipped and 1 entry out of 1 listing it reads "2 moved, 0 deleted, 1
    // skipped, 0 for review; 1 listing entry taken out of 1 listing".
    print_prune_line(tally,
                     std::string(dry ? "dry run, nothing touched: " : "") +
                         count_of(tally.moved, dry ? "to move, " : "moved, ") +
                         count_of(tally.deleted, dry ? "to delete, " : "deleted, ") +
                         count_of(tally.skipped, dry ? "to skip, " : "skipped, ") +
                         count_of(tally.for_review, "for review; ") +
                         count_of(tally.entries_taken_out, "listing entry ", "listing entries ") +
                         (dry ? "to take out of " : "taken out of ") +
                         count_of(tally.listings_written, "listing", "listings"));
    return exit_status(tally);
}

void print_restored_file(PruneTally& tally, const std::string& path)
{
    ++tally.files_restored;
    print_prune_line(tally, "restored: " + path);
}

void print_restored_listing(PruneTally& tally, const std::string& path)
{
    ++tally.listings_restored;
    print_prune_line(tally, "restored listing: " + path);
}

int end_undo(PruneTally& tally)
{
    print_prune_line(
        tally, count_of(tally.files_restored, "file and ", "files and ") +
                   count_of(tally.listings_restored, "listing restored, ", "listings restored, ") +
                   count_of(tally.skipped, "skipped"));
    return exit_status(tally);
}

// Meant for a tally with output_failed set; until then the error number is 0.
std::string output_failure_line(const PruneTally& tally)
{
    return "standard output: " + file_error_text(tally.output_error_number);
}
