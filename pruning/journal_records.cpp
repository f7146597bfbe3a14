/*
 * Turns the steps of an apply into JSON records and replays such records into runs. On reading, a
 * start record opens a run and the records of steps go to the newest one, where the done or skip
 * record of a step overwrites its begin record; a step still begun at the end has no recorded
 * outcome. Writers and readers must agree on the key names and on the words for states and
 * disposals. Required fields are read with at(), which throws when one is missing, and
 * journal_runs turns that exception into a problem text.
 */
#include "pruning/journal_records.h"

#include "pruning/prune_journal.h"

#include <algorithm>

namespace {

using nlohmann::json;

// The same two words stand under "step" in a file record and under "files" in the start record;
// file_step_of and runs_of compare with "move", so a change here has to reach both.
const char* disposal_text(CopyDisposal disposal)
{
    return disposal == CopyDisposal::hold ? "move" : "delete";
}

const char* state_text(StepState state)
{
    return state == StepState::begun ? "begin" : state == StepState::done ? "done" : "skip";
}

// "skip" has no case of its own: a text other than "begin" and "done" reads as skipped and does
// not throw.
StepState state_of(const std::string& text)
{
    return text == "begin"  ? StepState::begun
           : text == "done" ? StepState::done
                            : StepState::skipped;
}

json stamp_record(const FileStamp& stamp)
{
    return {{"device", stamp.device},
            {"inode", stamp.inode},
            {"size", stamp.size_bytes},
            {"mtime_ns", stamp.modified_nanoseconds}};
}

FileStamp stamp_of_record(const json& record)
{
    FileStamp stamp;
    stamp.device = record.at("device").get<std::uint64_t>();
    stamp.inode = record.at("inode").get<std::uint64_t>();
    stamp.size_bytes = record.at("size").get<std::uint64_t>();
    stamp.modified_nanoseconds = record.at("mtime_ns").get<std::int64_t>();
    return stamp;
}

FileStep file_step_of(const json& record)
{
    FileStep step;
    step.action = record.at("action").get<std::size_t>();
    step.disposal = record.at("step") == "move" ? CopyDisposal::hold : CopyDisposal::delete_file;
    step.path = record.at("path").get<std::string>();
    // file_step_record leaves this key out for a delete, so value() gives the empty string where
    // at() would throw.
    step.held = record.value("held", "");
    step.device = record.at("device").get<std::uint64_t>();
    step.inode = record.at("inode").get<std::uint64_t>();
    step.state = state_of(record.at("record").get<std::string>());
    return step;
}

ListingStep listing_step_of(const json& record)
{
    ListingStep step;
    step.path = record.at("listing").get<std::string>();
    step.held = record.at("held").get<std::string>();
    step.original = stamp_of_record(record.at("original"));
    step.new_size = record.at("new_size").get<std::uint64_t>();
    step.new_content = record.at("new_content").get<std::string>();
    step.actions = record.at("actions").get<std::vector<std::size_t>>();
    step.state = state_of(record.at("record").get<std::string>());
    // The key is there only when the writer had a stamp of the new listing, so written stays empty
    // for a step that has just begun.
    if (record.contains("written"))
        step.written = stamp_of_record(record.at("written"));
    return step;
}

// A later record of a step replaces what the earlier ones said of it.
template <typename Step, typename Same>
void note_step(std::vector<Step>& steps, Step step, Same same)
{
    // A replaced step keeps its place, so the steps stay in the order in which they were first
    // recorded: begin of action 3, begin of action 5 and done of action 3 leave two steps, 3 done
    // and then 5 begun.
    auto earlier = std::find_if(steps.begin(), steps.end(), same);
    if (earlier == steps.end())
        steps.push_back(std::move(step));
    else
        *earlier = std::move(step);
}

} // namespace

// Sorts a record by its kind, where the order of the tests matters because "skip" comes in two
// forms. Without a "step" key it is an action left out before a step began, and goes to skipped;
// with one it is a step given up, which falls through to the listing or file branch and replaces
// the begun step there.
void note_record(JournalRun& run, const json& record)
{
    std::string kind = record.at("record").get<std::string>();
    if (kind == "start" || kind == "undone")
        return; // the records of runs, which runs_of reads
    if (kind == "unit")
        run.finished_units.push_back(record.at("unit").get<std::string>());
    else if (kind == "finish")
        run.finished = true;
    else if (kind == "skip" && !record.contains("step"))
        run.skipped.push_back({record.at("action").get<std::size_t>(),
                               record.at("path").get<std::string>(),
                               record.at("reason").get<std::string>()});
    else if (record.at("step") == "listing") {
        ListingStep step = listing_step_of(record);
        // Copied before the step is moved from, since the lambda compares with it afterwards.
        // Listing steps are matched by path, file steps by action index.
        std::string path = step.path;
        note_step(run.listings, std::move(step),
                  [&](const ListingStep& earlier) { return earlier.path == path; });
    } else {
        FileStep step = file_step_of(record);
        std::size_t action = step.action;
        note_step(run.files, std::move(step),
                  [&](const FileStep& earlier) { return earlier.action == action; });
    }
}

std::vector<JournalRun> runs_of(const std::vector<json>& records)
{
    std::vector<JournalRun> runs;
    for (const json& record : records) {
        std::string kind = record.at("record").get<std::string>();
        if (kind == "start") {
            JournalRun run;
            // Counted before the run is added, so the third start record gets 2 + 1 = 3. The
            // number is not stored in the journal; it follows from the order of the start records.
            run.ordinal = runs.size() + 1;
            run.plan_path = record.at("plan").get<std::string>();
            run.plan_content = record.at("plan_content").get<std::string>();
            run.listing_directory = record.at("listing_directory").get<std::string>();
            run.disposal =
                record.at("files") == "move" ? CopyDisposal::hold : CopyDisposal::delete_file;
            runs.push_back(std::move(run));
        } else if (kind == "undone") {
            // Marks the runs read so far; a run started after this record keeps undone as false.
            for (JournalRun& run : runs)
                run.undone = true;
        } else if (runs.empty()) {
            // Thrown as a json exception so that the catch in journal_runs handles it like a
            // malformed record.
            throw json::other_error::create(501, "a record before the first start record", &record);
        } else {
            note_record(runs.back(), record);
        }
    }
    return runs;
}

json start_record(const JournalRun& run)
{
    return {{"record", "start"},
            {"plan", run.plan_path},
            {"plan_content", run.plan_content},
            {"listing_directory", run.listing_directory},
            {"files", disposal_text(run.disposal)}};
}

json file_step_record(const FileStep& step)
{
    json record{{"record", state_text(step.state)},
                {"step", disposal_text(step.disposal)},
                {"action", step.action},
                {"path", step.path},
                {"device", step.device},
                {"inode", step.inode}};
    if (step.disposal == CopyDisposal::hold)
        record["held"] = step.held;
    return record;
}

json listing_step_record(const ListingStep& step)
{
    json record{{"record", state_text(step.state)},
                {"step", "listing"},
                {"listing", step.path},
                {"held", step.held},
                {"original", stamp_record(step.original)},
                {"new_size", step.new_size},
                {"new_content", step.new_content},
                {"actions", step.actions}};
    if (step.written)
        record["written"] = stamp_record(*step.written);
    return record;
}

// Must not carry a "step" key: its absence is what tells note_record that this is an action left
// out and not a step given up.
json skipped_record(const SkippedAction& skipped)
{
    return {{"record", "skip"},
            {"action", skipped.action},
            {"path", skipped.path},
            {"reason", skipped.reason}};
}

json unit_finished_record(const std::string& unit)
{
    return {{"record", "unit"}, {"unit", unit}};
}

json run_finished_record()
{
    return {{"record", "finish"}};
}

json undone_record()
{
    return {{"record", "undone"}};
}

std::optional<std::vector<JournalRun>> journal_runs(const std::string& path, std::string& problem)
{
    std::optional<std::vector<nlohmann::json>> records = read_journal(path, problem);
    if (!records)
        return std::nullopt;
    // One bad record, be it a missing key or a wrong type, rejects the whole journal, so a caller
    // does not get a partial list of runs.
    try {
        return runs_of(*records);
    } catch (const nlohmann::json::exception&) {
        problem = path + ": not a journal of pruneway --apply-plan";
        return std::nullopt;
    }
}
