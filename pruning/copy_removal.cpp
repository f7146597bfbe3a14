/*
 * Takes the copy of one plan action out of its area, by a move into the holding directory or by a
 * delete. remove_copy builds a step in the state begun and hands it to one of the two routes.
 * Either route journals the step before it touches the copy and again, as done or skipped,
 * afterwards, so that settle_interrupted_steps can find a step that was cut off in between.
 * Trouble with the copy itself ends as skipped; only a failed journal write ends as failed.
 */
#include "pruning/copy_removal.h"

#include "platform/path_files.h"
#include "platform/path_identity.h"
#include "platform/stamped_delete.h"
#include "pruning/holding_place.h"

#include <cerrno>

namespace {

Removal skip(ApplyRun& apply, std::size_t action, const std::string& reason)
{
    const std::string& path = *apply.plan.actions[action].copy.path;
    print_skipped(apply.tally, path, reason);
    return journal_step(apply, skipped_record({action, path, reason})) ? Removal::skipped
                                                                       : Removal::failed;
}

std::string move_problem(int error_number, const std::string& held)
{
    if (error_number == EXDEV)
        return "the holding directory is on another file system";
    if (error_number == EEXIST)
        return held + " is taken";
    return "cannot be moved to " + held + ": " + file_error_text(error_number);
}

// Journals the step as left undone, then the action's skip.
Removal step_skipped(ApplyRun& apply, FileStep step, const std::string& reason)
{
    // Closes the begun step first; left open, it would be looked for on disk again when the apply
    // is resumed.
    step.state = StepState::skipped;
    if (!journal_step(apply, file_step_record(step)))
        return Removal::failed;
    return skip(apply, step.action, reason);
}

Removal move_to_holding(ApplyRun& apply, FileStep step)
{
    // Made before the step is journaled as begun, so a folder that cannot be made needs no more
    // than the skip record.
    if (int error = make_directory_path(directory_of(step.held)))
        return skip(apply, step.action,
                    "holding folder " + directory_of(step.held) + ": " + file_error_text(error));
    if (!journal_step(apply, file_step_record(step)))
        return Removal::failed;
    // The path may name another file by now, so device and inode are compared, not the name.
    if (!path_holds_file(step.path, step.device, step.inode))
        return step_skipped(apply, step, "replaced during the apply");
    if (int error = move_without_replacing(step.path, step.held))
        return step_skipped(apply, step, move_problem(error, step.held));
    // A rename keeps device and inode, which lets the moved file be recognised under its new name.
    if (!path_holds_file(step.held, step.device, step.inode)) {
        // Another file took the name between the check and the move: it goes back.
        move_without_replacing(step.held, step.path);
        return step_skipped(apply, step, "replaced during the apply");
    }
    // The move changed two directories, and both are flushed before the step is journaled as done.
    flush_directory_to_disk(directory_of(step.held));
    flush_directory_to_disk(directory_of(step.path));
    step.state = StepState::done;
    if (!journal_step(apply, file_step_record(step)))
        return Removal::failed;
    print_moved(apply.tally, step.path, step.held);
    return Removal::removed;
}

Removal delete_checked(ApplyRun& apply, FileStep step, const FileStamp& checked)
{
    if (!journal_step(apply, file_step_record(step)))
        return Removal::failed;
    // The stamp from the checks goes along, so a copy that changed after them is kept and the step
    // skipped.
    StampedDeletion deletion = delete_file_at_path_as_stamped(step.path, checked);
    if (deletion.outcome == StampedDelete::kept_changed)
        return step_skipped(apply, step, "changed during the apply");
    if (deletion.outcome == StampedDelete::failed)
        return step_skipped(apply, step,
                            "cannot be deleted: " + file_error_text(deletion.error_number));
    flush_directory_to_disk(directory_of(step.path));
    step.state = StepState::done;
    if (!journal_step(apply, file_step_record(step)))
        return Removal::failed;
    print_deleted(apply.tally, step.path);
    return Removal::removed;
}

} // namespace

Removal remove_copy(ApplyRun& apply, std::size_t action, const FileStatus& checked)
{
    const FileFacts& copy = apply.plan.actions[action].copy;
    FileStep step{action,
                  apply.run.disposal,
                  *copy.path,
                  {},
                  checked.stamp.device,
                  checked.stamp.inode,
                  StepState::begun};
    if (step.disposal == CopyDisposal::delete_file)
        return delete_checked(apply, step, checked.stamp);
    std::optional<std::string> held = held_copy_path(apply.holding, copy.area_key, *copy.path);
    // No step has begun here: a key such as 5/../X leaves the copy in place with just a skip
    // record.
    if (!held)
        return skip(apply, action, "area key \"" + copy.area_key + "\" cannot name a folder");
    step.held = *held;
    return move_to_holding(apply, step);
}
