/*
 * Carries out a prune plan and gives the exit status. A real run takes the lock, makes the holding
 * directory and starts or resumes a journaled run, in this order; a dry run goes straight to the
 * pass over the actions. The pass gathers the remove actions into units, takes away the copies of
 * a unit, then rewrites its listing once and journals the unit as finished. ApplyRun carries the
 * plan, the journal, the tally and the failure text through these steps, and a false result or
 * Outcome::failed stops the pass.
 */
#include "pruning/prune_apply.h"

#include "common/program_contract.h"
#include "platform/directory_lock.h"
#include "platform/path_files.h"
#include "platform/path_identity.h"
#include "platform/stream_output.h"
#include "pruning/apply_resume.h"
#include "pruning/copy_removal.h"
#include "pruning/holding_place.h"
#include "pruning/listing_rewrite.h"
#include "pruning/removal_check.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// The remove actions of one listing, or the one action of a copy that no listing holds: a
// listing is written anew once for all of its actions.
struct PruneUnit {
    std::string key; // the listing's path, or "action N"
    std::optional<std::string> listing;
    std::vector<std::size_t> actions;
};

// Units stand in the order of their first action. If actions 0 and 3 remove entries of listing A,
// 1 is for review and 2 is a removal without a listing, the units are A with {0, 3} and "action 2"
// with {2}.
std::vector<PruneUnit> units_of(const PrunePlan& plan)
{
    std::vector<PruneUnit> units;
    for (std::size_t index = 0; index < plan.actions.size(); ++index) {
        const PlanAction& action = plan.actions[index];
        if (action.action != PlannedAction::remove)
            continue;
        // The key goes into the journal and is compared when a run is resumed, so it must come out
        // the same for the same plan.
        std::string key = action.listing ? action.listing->path : "action " + std::to_string(index);
        auto unit = std::find_if(units.begin(), units.end(),
                                 [&](const PruneUnit& earlier) { return earlier.key == key; });
        // insert at the end appends and returns an iterator to the new unit; the old one may no
        // longer be valid once the vector has grown.
        if (unit == units.end())
            unit = units.insert(
                unit,
                {key, action.listing ? std::optional(action.listing->path) : std::nullopt, {}});
        unit->actions.push_back(index);
    }
    return units;
}

int refuse(int status, const std::string& line)
{
    write_line_to_stream(stderr, "pruneway: " + line);
    return status;
}

// A copy without a path is named by its area, as "key: name".
std::string copy_path(const PlanAction& action)
{
    return action.copy.path.value_or(action.copy.area_key + ": " + action.copy.area_name);
}

// Owned by the pass over the plan: the groups whose kept copy has been named.
struct PlanPass {
    ApplyRun& apply;
    std::set<int> kept_shown;
};

void show_kept(PlanPass& pass, const PlanAction& action)
{
    // The insertion comes last in the condition, so an action without a kept path does not use up
    // the one line of its group.
    if (action.kept && action.kept->path && pass.kept_shown.insert(action.group).second)
        print_kept(pass.apply.tally, *action.kept->path);
}

// Prints what an earlier try of the run did with the action of a unit that it finished.
void show_earlier_outcome(ApplyRun& apply, std::size_t action)
{
    // Works from the journaled steps and reasons alone, as the copy of a finished unit may no
    // longer be at its path.
    const FileStep* step = file_step_of(apply, action);
    if (step && step->state == StepState::done) {
        if (step->disposal == CopyDisposal::hold)
            print_moved(apply.tally, step->path, step->held);
        else
            print_deleted(apply.tally, step->path);
        return;
    }
    for (const SkippedAction& skipped : apply.run.skipped)
        if (skipped.action == action) {
            print_skipped(apply.tally, skipped.path, skipped.reason);
            return;
        }
}

// The line printed and the record share path and reason, so that a resumed run can print the same
// line from the journal. False means that the journal failed, not that the action was skipped.
bool skip_action(ApplyRun& apply, std::size_t action, const std::string& reason)
{
    const std::string path = copy_path(apply.plan.actions[action]);
    print_skipped(apply.tally, path, reason);
    return journal_step(apply, skipped_record({action, path, reason}));
}

void show_dry_removal(ApplyRun& apply, const PlanAction& action)
{
    if (apply.run.disposal == CopyDisposal::delete_file) {
        print_deleted(apply.tally, *action.copy.path);
        return;
    }
    // When no place can be worked out for the copy, the line names the holding directory itself.
    std::optional<std::string> held =
        held_copy_path(apply.holding, action.copy.area_key, *action.copy.path);
    print_moved(apply.tally, *action.copy.path, held.value_or(apply.holding));
}

// What became of one action of a unit: its copy taken away (now or by an earlier try), left, or
// the run failed.
enum class Outcome { removed, left, failed };

Outcome take_action(ApplyRun& apply, std::size_t action, const std::string& problem)
{
    // Comes before the other tests: a copy already taken away would fail the removal check, and a
    // listing problem found now cannot bring it back. It counts as removed, so that its entry can
    // still be cut.
    const FileStep* step = file_step_of(apply, action);
    if (step && step->state == StepState::done) {
        show_earlier_outcome(apply, action);
        return Outcome::removed;
    }
    // A copy whose entry cannot be cut stays where it is, or the listing would go on naming a file
    // that is gone.
    if (!problem.empty())
        return skip_action(apply, action, problem) ? Outcome::left : Outcome::failed;
    // Runs in a dry run too, so that it reports the refusals that the check finds.
    CheckedRemoval check = check_removal(apply.plan.actions[action]);
    if (!check.copy)
        return skip_action(apply, action, check.problem) ? Outcome::left : Outcome::failed;
    if (apply.tally.dry_run == DryRun::yes) {
        show_dry_removal(apply, apply.plan.actions[action]);
        return Outcome::removed;
    }
    Removal removal = remove_copy(apply, action, *check.copy);
    return removal == Removal::removed   ? Outcome::removed
           : removal == Removal::skipped ? Outcome::left
                                         : Outcome::failed;
}

// The listing of the unit and where each action's entry stands in it; the problem that keeps
// every action of the unit when it cannot be read.
struct UnitListing {
    std::optional<ReadListing> listing;
    std::vector<EntryPlace> places;
    std::string problem;
};

// places runs parallel to unit.actions: places[1] belongs to actions[1]. It stays empty when the
// unit has no listing or the listing cannot be read, and read.listing has to be tested before it
// is indexed.
UnitListing unit_listing(const ApplyRun& apply, const PruneUnit& unit)
{
    UnitListing read;
    if (!unit.listing)
        return read;
    read.listing = read_listing(*unit.listing, read.problem);
    if (!read.listing)
        return read;
    std::vector<const ListingEntry*> entries;
    for (std::size_t action : unit.actions)
        entries.push_back(&*apply.plan.actions[action].listing);
    read.places = place_entries(read.listing->bytes, entries);
    return read;
}

// Handles one unit: collects the spans of the copies taken away, then rewrites the listing for
// them together. False means that the run failed, and the unit then gets no finished record, so a
// resumed run goes through it again.
bool apply_unit(PlanPass& pass, const PruneUnit& unit)
{
    ApplyRun& apply = pass.apply;
    bool finished = std::ranges::count(apply.run.finished_units, unit.key) > 0;
    // The listing of a finished unit is not read, as entries cut by the earlier try would not be
    // found in it.
    UnitListing read = finished ? UnitListing{} : unit_listing(apply, unit);
    std::vector<LineSpan> spans;
    std::vector<std::size_t> removed;
    for (std::size_t at = 0; at < unit.actions.size(); ++at) {
        std::size_t action = unit.actions[at];
        show_kept(pass, apply.plan.actions[action]);
        if (finished) {
            show_earlier_outcome(apply, action);
            continue;
        }
        // A listing that could not be read holds back the whole unit; otherwise each action has
        // only the problem of its own entry.
        std::string problem = read.problem;
        if (problem.empty() && read.listing && !read.places[at].span)
            problem = read.places[at].problem;
        Outcome outcome = take_action(apply, action, problem);
        if (outcome == Outcome::failed)
            return false;
        // A copy that was left keeps its entry, and a copy without a listing has none to cut.
        if (outcome != Outcome::removed || !unit.listing)
            continue;
        if (read.listing && read.places[at].span) {
            spans.push_back(*read.places[at].span);
            removed.push_back(action);
        } else {
            // Only a copy taken away by an earlier try gets here: its listing changed since.
            print_skipped(apply.tally, copy_path(apply.plan.actions[action]),
                          "taken away, but its listing entry stays: " +
                              (read.problem.empty() ? read.places[at].problem : read.problem));
        }
    }
    if (finished)
        return true;
    // The listing follows the copies, so that only entries of copies taken away are cut. If the
    // run is interrupted in between, the resumed one gets Outcome::removed for those copies and
    // collects their spans again.
    if (!spans.empty() && apply.tally.dry_run == DryRun::yes)
        print_listing_written(apply.tally, read.listing->path, static_cast<int>(spans.size()), {});
    else if (!spans.empty() && !rewrite_listing(apply, *read.listing, spans, removed))
        return false;
    // Written last, since this record makes a resumed run pass over the unit. It is also written
    // when rewrite_listing left the listing as it was, which returns true.
    return journal_step(apply, unit_finished_record(unit.key));
}

void apply_plan_actions(ApplyRun& apply)
{
    // The actions for review are printed before the removals, whatever their place in the plan.
    for (const PlanAction& action : apply.plan.actions)
        if (action.action == PlannedAction::review)
            print_for_review(apply.tally, copy_path(action), action.reason);
    PlanPass pass{apply, {}};
    for (const PruneUnit& unit : units_of(apply.plan))
        if (!apply_unit(pass, unit))
            return;
}

// The run of the journal that this apply goes on with: the last one, when it is of this plan
// and was cut short.
std::optional<JournalRun> run_to_resume(const std::vector<JournalRun>& runs, const PrunePlan& plan)
{
    // The plan is compared by content and not by path, so a plan changed under the same name
    // starts a new run. Only the last run is looked at: an unfinished one with another run after
    // it is not taken up.
    if (runs.empty() || runs.back().finished || runs.back().undone ||
        runs.back().plan_content != plan.content)
        return std::nullopt;
    return runs.back();
}

// Opens the journal and starts this run in it, or takes up the interrupted run of the same
// plan; the problem and its status otherwise.
int start_journaled_run(ApplyRun& apply, CopyDisposal disposal)
{
    std::string journal_path = apply.holding + "/" + std::string(journal_file_name);
    std::vector<JournalRun> runs;
    // Without a journal there are no earlier runs, so this one gets ordinal 1; a journal that
    // exists but cannot be read ends the apply.
    if (status_of_path(journal_path)) {
        std::optional<std::vector<JournalRun>> read = journal_runs(journal_path, apply.failure);
        if (!read)
            return exit_code::failure;
        runs = std::move(*read);
    }
    std::optional<JournalRun> resumed = run_to_resume(runs, apply.plan);
    // The start record names one disposal for the whole run, so a resumed run cannot change it
    // halfway. This is tested before the journal is opened for writing.
    if (resumed && resumed->disposal != disposal) {
        apply.failure = "the interrupted apply of " + apply.plan.path + " was made " +
                        (resumed->disposal == CopyDisposal::delete_file ? "with" : "without") +
                        " --delete-files; go on with it as it was made";
        return exit_code::usage_error;
    }
    apply.journal = open_journal(journal_path, apply.failure);
    if (!apply.journal)
        return exit_code::failure;
    if (resumed) {
        apply.run = std::move(*resumed);
        print_prune_line(apply.tally, "going on with the interrupted apply of " + apply.plan.path);
        // Steps left begun have to be settled before the pass, because take_action recognises only
        // done steps as taken away.
        return settle_interrupted_steps(apply) ? exit_code::success : exit_code::failure;
    }
    // The same count that runs_of makes on reading: after two earlier runs this is the third, and
    // the held path of a listing is built with that number.
    apply.run.ordinal = runs.size() + 1;
    return journal_step(apply, start_record(apply.run)) ? exit_code::success : exit_code::failure;
}

std::string holding_path(const ApplyOptions& options)
{
    std::string holding = options.holding.value_or(default_holding_directory);
    // "hold//" becomes "hold", while "/" alone stays, as the loop stops at one character.
    while (holding.size() > 1 && holding.ends_with('/'))
        holding.pop_back();
    return absolute_path(holding);
}

int applied(ApplyRun& apply)
{
    apply_plan_actions(apply);
    // Without the finish record a run counts as interrupted and can be resumed, so it is written
    // only when nothing failed. A dry run has no journal to write to.
    if (apply.failure.empty() && apply.journal)
        journal_step(apply, run_finished_record());
    int status = end_apply(apply.tally);
    // Looked at after the finish record, whose writing can fail as well. A failure of the run goes
    // before one of the output, and both replace the status from end_apply.
    if (!apply.failure.empty())
        return refuse(exit_code::failure, apply.failure);
    if (apply.tally.output_failed)
        return refuse(exit_code::failure, output_failure_line(apply.tally));
    return status;
}

} // namespace

int apply_prune_plan(const ApplyOptions& options)
{
    PlanReading reading = read_prune_plan(absolute_path(options.plan_path));
    if (!reading.plan)
        return refuse(exit_code::failure, reading.problem);
    const PrunePlan& plan = *reading.plan;
    if (!is_working_directory(plan.listing_directory))
        return refuse(exit_code::usage_error, plan.path + " is a plan for the listing directory " +
                                                  plan.listing_directory + ", not for " +
                                                  working_directory_path());
    ApplyRun apply{plan, holding_path(options), {}, std::nullopt, {}, {}};
    apply.run.plan_path = plan.path;
    apply.run.plan_content = plan.content;
    apply.run.listing_directory = plan.listing_directory;
    apply.run.disposal = options.disposal;
    apply.tally.dry_run = options.dry_run;
    // Returns before the lock, the holding directory and the journal, so a dry run makes none of
    // them here.
    if (options.dry_run == DryRun::yes)
        return applied(apply);
    // Held to the end, as every run that changes the listing directory holds it.
    DirectoryLock lock(lock_file_name);
    if (lock.outcome() != LockOutcome::held)
        return refuse(exit_code::failure, lock_refusal_line(lock));
    // The journal lies in this directory, so it has to exist before start_journaled_run opens it.
    if (int error = make_directory_path(apply.holding))
        return refuse(exit_code::failure, apply.holding + ": " + file_error_text(error));
    // Relies on exit_code::success being 0: another status means that the run did not start, and
    // apply.failure says why.
    if (int status = start_journaled_run(apply, options.disposal))
        return refuse(status, apply.failure);
    return applied(apply);
}
