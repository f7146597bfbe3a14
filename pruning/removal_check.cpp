/*
 * Decides whether a planned copy may be removed, by holding the plan's facts against the copy and
 * the kept file on disk. Both files are opened at the start and stay open, so that status, hashes
 * and byte comparison speak of the same two files even if a path changes hands meanwhile. The
 * facts are checked before the contents are read, which costs far more. The first problem found
 * ends the check.
 */
#include "pruning/removal_check.h"

#include "pruning/byte_comparison.h"
#include "pruning/fact_check.h"

namespace {

// One side of the comparison, opened.
struct OpenedSide {
    File file;
    // Taken at opening; unchanged() measures the file against it after the read.
    FileStatus status;
    std::string problem;
};

// Opens the side's file; its facts are checked once both sides are open.
OpenedSide open_side(const FileFacts& facts, const std::string& lead)
{
    OpenedSide side;
    // The path must be set, which check_removal makes sure of before it opens either side.
    OpenedFile opened = open_file_itself(*facts.path);
    if (opened.error_number != 0) {
        side.problem = lead + opening_problem(opened.error_number);
        return side;
    }
    std::optional<FileStatus> status = status_of_open_file(opened.file);
    if (!status) {
        side.problem = lead + "cannot be looked at";
        return side;
    }
    side.file = std::move(opened.file);
    side.status = *status;
    return side;
}

bool unchanged(const OpenedSide& side)
{
    std::optional<FileStatus> now = status_of_open_file(side.file);
    // A status that can no longer be had counts as a change.
    return now && now->stamp.same_contents(side.status.stamp);
}

// Why the two opened sides may not stand for one content, or empty.
std::string content_problem(OpenedSide& copy, OpenedSide& kept, const PlanAction& action)
{
    std::string kept_lead = "kept copy " + *action.kept->path + " ";
    ComparedFiles compared = compare_files(copy.file, kept.file, action.copy.size);
    if (compared.error_number != 0)
        return file_error_text(compared.error_number);
    // Asked before the hashes are judged, since a file written to during the read gives a hash
    // that says nothing about the plan.
    if (!unchanged(copy))
        return "changed while it was read";
    if (!unchanged(kept))
        return kept_lead + "changed while it was read";
    // A hash missing from the plan fails like a wrong one, so nothing is removed unverified.
    if (!action.copy.content || content_hex(compared.first) != *action.copy.content)
        return "content changed since the plan";
    if (!action.kept->content || content_hex(compared.second) != *action.kept->content)
        return kept_lead + "content changed since the plan";
    // The two recorded hashes are never compared with each other, so sides that each match their
    // own can still differ here.
    if (!compared.same_bytes)
        return "differs from the kept copy " + *action.kept->path + " byte for byte";
    return {};
}

} // namespace

CheckedRemoval check_removal(const PlanAction& action)
{
    if (!action.copy.path || !action.kept || !action.kept->path)
        return {std::nullopt, "the plan records no file on disk to compare"};
    OpenedSide copy = open_side(action.copy, "");
    if (!copy.problem.empty())
        return {std::nullopt, copy.problem};
    OpenedSide kept = open_side(*action.kept, "kept copy " + *action.kept->path + " ");
    if (!kept.problem.empty())
        return {std::nullopt, kept.problem};
    // A copy that became the kept copy itself would take the last copy with it.
    if (copy.status.stamp.same_file(kept.status.stamp))
        return {std::nullopt, "the same file as the kept copy " + *action.kept->path};
    // The copy's own facts come first; the kept file's problem is reported only when the copy has
    // none, and with a lead that tells the two apart.
    std::string problem = facts_problem(copy.status, action.copy);
    if (problem.empty())
        if (std::string kept_problem = facts_problem(kept.status, *action.kept);
            !kept_problem.empty())
            problem = "kept copy " + *action.kept->path + " " + kept_problem;
    if (problem.empty())
        problem = content_problem(copy, kept, action);
    if (!problem.empty())
        return {std::nullopt, problem};
    return {status_of_open_file(copy.file), {}};
}
