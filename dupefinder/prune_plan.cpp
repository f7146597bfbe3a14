/*
 * Decides for each copy of a dupe group whether it can be removed, and counts the outcome.
 * decide_copy asks file_reason about the files and then listing_reason about the entry line; the
 * first reason found sends the copy to review, and only a copy with no reason is removed.
 * plan_totals relies on those decisions, so it runs after them.
 */
#include "dupefinder/prune_plan.h"

#include <algorithm>

namespace {
struct ReasonText {
    ReviewReason reason;
    std::string_view text;
};

// Every ReviewReason needs a row here: review_reason_text uses the found row without testing for
// the end of the table.
constexpr ReasonText reason_texts[] = {
    {ReviewReason::none, ""},
    {ReviewReason::not_on_disk, "not on disk"},
    {ReviewReason::same_file_as_kept, "same file as the kept copy"},
    {ReviewReason::same_file_as_removed, "same file as a copy removed"},
    {ReviewReason::protected_area, "protected area"},
    {ReviewReason::path_not_utf8, "path is not UTF-8"},
    {ReviewReason::size_differs, "size differs from the kept copy"},
    {ReviewReason::content_not_confirmed, "content not confirmed"},
    {ReviewReason::content_differs, "content differs from the kept copy"},
    {ReviewReason::listing_unreadable, "listing cannot be read"},
    {ReviewReason::listing_line_not_found, "listing line not found"},
    {ReviewReason::listing_line_repeated, "listing line found more than once"},
    {ReviewReason::listing_entry_continued_by_mark, "listing entry continues on a | or + line"},
};

// Inode numbers are unique only within one device, so both must match. Two different paths can
// lead to one file this way, through a hard link for instance.
bool same_file(const PlanFile& first, const PlanFile& second)
{
    return first.device == second.device && first.inode == second.inode;
}

// The reason of the copy's file against the kept copy's, or none.
ReviewReason file_reason(const CopyEvidence& evidence)
{
    // Both pointers must be set; decide_copy has turned away a missing file before this call.
    const PlanFile& copy = *evidence.copy;
    const PlanFile& kept = *evidence.kept;
    if (same_file(copy, kept))
        return ReviewReason::same_file_as_kept;
    // Without this, two copies that lead to one file would both get a remove, and plan_totals
    // would count its size twice. It works only if the caller adds each removed copy to the span
    // before deciding the next.
    if (std::any_of(evidence.removed.begin(), evidence.removed.end(),
                    [&](const PlanFile* removed) { return same_file(copy, *removed); }))
        return ReviewReason::same_file_as_removed;
    if (evidence.in_protected_area)
        return ReviewReason::protected_area;
    if (!copy.path_is_utf8 || !kept.path_is_utf8)
        return ReviewReason::path_not_utf8;
    if (copy.size_bytes != kept.size_bytes)
        return ReviewReason::size_differs;
    // Tested before the hashes are compared: two empty optionals would compare equal, and two
    // unread files would pass as the same content.
    if (!copy.content || !kept.content)
        return ReviewReason::content_not_confirmed;
    if (*copy.content != *kept.content)
        return ReviewReason::content_differs;
    return ReviewReason::none;
}

// The reason of the copy's entry line, or none; a listing that is not there has no line to
// take out.
ReviewReason listing_reason(const PlanListing* listing)
{
    if (listing == nullptr)
        return ReviewReason::none;
    // Comes before the search result, which stays at not_found when the listing could not be read
    // and would give a misleading reason.
    if (listing->error_number != 0)
        return ReviewReason::listing_unreadable;
    switch (listing->search) {
    case EntryLineSearch::not_found:
        return ReviewReason::listing_line_not_found;
    case EntryLineSearch::found_more_than_once:
        return ReviewReason::listing_line_repeated;
    case EntryLineSearch::found:
        break;
    }
    return listing->continued_by_mark ? ReviewReason::listing_entry_continued_by_mark
                                      : ReviewReason::none;
}
} // namespace

std::string_view review_reason_text(ReviewReason reason)
{
    return std::find_if(std::begin(reason_texts), std::end(reason_texts),
                        [&](const ReasonText& entry) { return entry.reason == reason; })
        ->text;
}

CopyDecision decide_copy(const CopyEvidence& evidence)
{
    if (evidence.copy == nullptr || evidence.kept == nullptr)
        return {PlanAction::review, ReviewReason::not_on_disk};
    // File reasons go first, so a copy whose size differs and whose entry line is missing is shown
    // with the size as its reason.
    ReviewReason reason = file_reason(evidence);
    if (reason == ReviewReason::none)
        reason = listing_reason(evidence.listing);
    return {reason == ReviewReason::none ? PlanAction::remove : PlanAction::review, reason};
}

PlanTotals plan_totals(std::span<const PlannedGroup> groups)
{
    PlanTotals totals;
    totals.groups = groups.size();
    for (const PlannedGroup& group : groups) {
        bool for_review = false;
        for (const PlannedCopy& copy : group.copies) {
            if (copy.decision.action == PlanAction::review) {
                for_review = true;
                continue;
            }
            ++totals.remove_files;
            // The file is there without a test because decide_copy never removes a copy without
            // one; a remove set in another way would break this.
            totals.remove_bytes += copy.copy.file->size_bytes;
        }
        // Counts groups, not copies: a group with two removes of 100 bytes and three reviews adds
        // 2 files, 200 bytes and 1 review group.
        totals.review_groups += for_review ? 1 : 0;
    }
    return totals;
}
