/*
 * Takes back the steps that a journal records, guided by what the disk holds now. Under the
 * directory lock the runs not yet undone are walked from the newest to the oldest, and in each the
 * listings are restored before the files. Each restore first looks whether its file is already
 * back in place, so an undo that ended early can be started again. What cannot be put back is
 * printed as a skip and the rest goes on; only an undo without skips or failed output is closed
 * with an undone record.
 */
#include "pruning/prune_undo.h"

#include "common/program_contract.h"
#include "platform/directory_lock.h"
#include "platform/path_files.h"
#include "platform/path_identity.h"
#include "platform/stream_output.h"
#include "platform/whole_file.h"
#include "pruning/journal_records.h"
#include "pruning/listing_rewrite.h"
#include "pruning/prune_journal.h"
#include "pruning/prune_lines.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

int refuse(int status, const std::string& line)
{
    write_line_to_stream(stderr, "pruneway: " + line);
    return status;
}

void restore_file(PruneTally& tally, const FileStep& step)
{
    if (step.state == StepState::skipped)
        return;
    if (step.disposal == CopyDisposal::delete_file) {
        // Printed without raising skipped, so an undo whose only losses are deleted files can
        // still succeed and close the journal.
        if (step.state == StepState::done)
            print_prune_line(tally, "not restored: " + step.path +
                                        ": deleted by the apply (--delete-files); its listing "
                                        "entry is restored");
        return;
    }
    std::optional<FileStatus> in_place = status_of_path(step.path);
    // Compared by device and inode, so another file that took the name is not mistaken for the
    // copy.
    if (is_status_of_file(in_place, step.device, step.inode))
        return; // never moved, or put back already
    // A step that was only begun is passed over silently here, since the journal does not claim
    // that its move was made.
    if (!path_holds_file(step.held, step.device, step.inode)) {
        if (step.state == StepState::done)
            print_skipped(tally, step.path, step.held + " is not the file the apply moved there");
        return;
    }
    // Whatever stands at the path by now is a different file, so EEXIST is set without trying the
    // move.
    int error = in_place ? EEXIST : move_without_replacing(step.held, step.path);
    if (error != 0) {
        print_skipped(
            tally, step.path,
            (error == EEXIST ? std::string("its place is taken") : file_error_text(error)) +
                "; the file stays as " + step.held);
        return;
    }
    // The move changes two directories, and both are flushed before the line says that the file is
    // restored.
    flush_directory_to_disk(directory_of(step.path));
    flush_directory_to_disk(directory_of(step.held));
    print_restored_file(tally, step.path);
}

void restore_listing(PruneTally& tally, const ListingStep& step)
{
    if (step.state == StepState::skipped)
        return;
    // Only a step cut short can have left temporaries; a finished one is not searched for them.
    if (step.state == StepState::begun)
        remove_temporaries_of(step.path);
    std::optional<FileStatus> now = status_of_path(step.path);
    if (now && now->stamp.same_file(step.original))
        return; // never replaced, or put back already
    // A step cut short before its end was journaled may have written the listing all the same.
    std::optional<FileStamp> written = step.written;
    if (!written)
        if (std::optional<FileStatus> as_written = listing_as_written(step))
            written = as_written->stamp;
    // Moving the original back replaces the listing, which would lose edits made after the apply.
    // So its contents must still match what the apply wrote; a listing that is gone is skipped
    // too.
    if (!written || !now || !now->stamp.same_contents(*written)) {
        print_skipped(tally, step.path,
                      "listing changed since the apply wrote it; its original stays as " +
                          step.held);
        return;
    }
    std::optional<FileStatus> held = status_of_path(step.held);
    // A held file that is missing or is not the recorded original counts as ENOENT, and the
    // listing stays as it is.
    int error = held && held->stamp.same_file(step.original) ? move_replacing(step.held, step.path)
                                                             : ENOENT;
    if (error != 0) {
        print_skipped(tally, step.path,
                      "its original " + step.held + ": " + file_error_text(error));
        return;
    }
    flush_directory_to_disk(directory_of(step.path));
    print_restored_listing(tally, step.path);
}

// Steps are undone last to first, so that a later step is out of the way before an earlier one on
// the same path is taken back. A listing that had to be skipped does not hold back the files.
void undo_run(PruneTally& tally, const JournalRun& run)
{
    std::for_each(run.listings.rbegin(), run.listings.rend(),
                  [&](const ListingStep& step) { restore_listing(tally, step); });
    std::for_each(run.files.rbegin(), run.files.rend(),
                  [&](const FileStep& step) { restore_file(tally, step); });
}

// Notes in the journal that its runs are undone, so that an apply of the same plan starts
// anew; the problem, or empty.
std::string close_journal(const std::string& path)
{
    std::string problem;
    // Opening cuts off a torn last line, so the undone record is sure of a line of its own.
    std::optional<JournalWriter> journal = open_journal(path, problem);
    if (!journal)
        return problem;
    int error = append_record(*journal, undone_record());
    return error == 0 ? "" : path + ": " + file_error_text(error);
}

} // namespace

int undo_prune_journal(const std::string& journal_path)
{
    std::string path = absolute_path(journal_path);
    std::string problem;
    std::optional<std::vector<JournalRun>> runs = journal_runs(path, problem);
    if (!runs)
        return refuse(exit_code::failure, problem);
    // Undone runs go first, so their directory is no longer checked. With no run left, the undo
    // prints zero totals and succeeds.
    std::erase_if(*runs, [](const JournalRun& run) { return run.undone; });
    // Every run is checked before anything is moved, so a journal with one run from another
    // directory is refused whole.
    for (const JournalRun& run : *runs)
        if (!is_working_directory(run.listing_directory))
            return refuse(exit_code::usage_error, path + " is the journal of applies in " +
                                                      run.listing_directory + ", not in " +
                                                      working_directory_path());
    // Held until the function returns, and so also while the undone record is appended.
    DirectoryLock lock(lock_file_name);
    if (lock.outcome() != LockOutcome::held)
        return refuse(exit_code::failure, lock_refusal_line(lock));
    PruneTally tally;
    std::for_each(runs->rbegin(), runs->rend(),
                  [&](const JournalRun& run) { undo_run(tally, run); });
    int status = end_undo(tally);
    if (tally.output_failed)
        return refuse(exit_code::failure, output_failure_line(tally));
    // After a skip the journal stays open, so a later undo tries the remaining steps again.
    if (status == exit_code::success)
        if (std::string closing = close_journal(path); !closing.empty())
            return refuse(exit_code::failure, closing);
    return status;
}
