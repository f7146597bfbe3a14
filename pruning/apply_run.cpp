/*
 * Keeps the journal and the run in memory in step: a record is noted in the run after its append
 * succeeded, or directly when there is no journal.
 */
#include "pruning/apply_run.h"

#include "platform/files.h"

#include <algorithm>

bool journal_step(ApplyRun& apply, const nlohmann::json& record)
{
    if (apply.journal)
        if (int error = append_record(*apply.journal, record)) {
            apply.failure = apply.journal->path + ": " + file_error_text(error);
            return false;
        }
    note_record(apply.run, record);
    return true;
}

// The pointer goes into run.files, so it may dangle once another step is journaled.
const FileStep* file_step_of(const ApplyRun& apply, std::size_t action)
{
    auto step = std::find_if(apply.run.files.begin(), apply.run.files.end(),
                             [&](const FileStep& file) { return file.action == action; });
    return step == apply.run.files.end() ? nullptr : &*step;
}
