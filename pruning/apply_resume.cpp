#include "pruning/apply_resume.h"

#include "platform/path_files.h"
#include "platform/stamped_delete.h"
#include "platform/whole_file.h"
#include "pruning/listing_rewrite.h"

namespace {

// A delete cut short before its end goes back to the start: its file is put back under its name,
// to be checked and deleted anew.
bool happened(const FileStep& step)
{
    if (step.disposal == CopyDisposal::hold)
        return path_holds_file(step.held, step.device, step.inode);
    put_back_file_deleted_in_part(step.path, step.device, step.inode);
    return !path_holds_file(step.path, step.device, step.inode);
}

bool settle_file_step(ApplyRun& apply, FileStep step)
{
    step.state = happened(step) ? StepState::done : StepState::skipped;
    return journal_step(apply, file_step_record(step));
}

bool settle_listing_step(ApplyRun& apply, ListingStep step)
{
    remove_temporaries_of(step.path);
    std::optional<FileStatus> now = status_of_path(step.path);
    bool original_in_place = now && now->stamp.same_file(step.original);
    std::optional<FileStatus> written;
    if (now && !original_in_place)
        written = listing_as_written(step);
    step.state = written ? StepState::done : StepState::skipped;
    if (written)
        step.written = written->stamp;
    if (!journal_step(apply, listing_step_record(step)))
        return false;
    // A listing that is neither the original nor the one the apply wrote was changed by hand
    // meanwhile: it stays as it is.
    if (written || original_in_place)
        return true;
    print_listing_left(apply.tally, step.path, "changed since the interrupted apply",
                       apply.holding);
    return journal_step(apply, unit_finished_record(step.path));
}

} // namespace

bool settle_interrupted_steps(ApplyRun& apply)
{
    std::vector<FileStep> files = apply.run.files;
    for (const FileStep& step : files)
        if (step.state == StepState::begun && !settle_file_step(apply, step))
            return false;
    std::vector<ListingStep> listings = apply.run.listings;
    for (const ListingStep& step : listings)
        if (step.state == StepState::begun && !settle_listing_step(apply, step))
            return false;
    return true;
}
