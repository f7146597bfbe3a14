/*
 * Checks the decision on a single copy, the texts of the review reasons, and the totals of a plan.
 * The decision tests start from a copy that may be removed and spoil one thing at a time, so that
 * each refusal can be traced to one cause. The totals test needs no decisions: it sets the actions
 * itself and counts what comes out.
 */
#include "dupefinder/prune_plan.h"

#include <gtest/gtest.h>

namespace {
// The path follows from the inode, so inode 3 gives /board/f3. Files made with different inodes
// therefore differ in path as well.
PlanFile file(std::uint64_t inode, std::uint64_t size_bytes, std::optional<ContentHash> content)
{
    return {"/board/f" + std::to_string(inode), size_bytes, 0, 1, inode, content, true};
}

constexpr ContentHash one_content{1, 2};
constexpr ContentHash other_content{3, 4};

// A listing that permits removal: no error and the entry found once. The cases below change one
// field of a copy of it.
PlanListing found_line()
{
    return {"/board/FILES.BBS", 0, EntryLineSearch::found, 3, "GOOD.ZIP 100", 1, false};
}

// An empty copy or listing reaches decide_copy as a null pointer, which is how absence is told
// there.
struct DecisionCase {
    const char* what;
    std::optional<PlanFile> copy;
    bool in_protected_area;
    std::optional<PlanListing> listing;
    ReviewReason reason; // none: removed
};

// The kept copy is inode 1 with one_content; a copy of inode 2 has been removed already.
TEST(CopyDecision, RemovesOnlyADistinctCopyOfTheKeptContentWithItsEntryLineOnce)
{
    PlanListing unreadable = found_line();
    // The search result stays at found, so the case shows that the error alone is enough to hold
    // the copy back.
    unreadable.error_number = EACCES;
    PlanListing missing_line = found_line();
    missing_line.search = EntryLineSearch::not_found;
    PlanListing repeated_line = found_line();
    repeated_line.search = EntryLineSearch::found_more_than_once;
    PlanListing marked = found_line();
    marked.continued_by_mark = true;
    PlanFile not_utf8 = file(3, 100, one_content);
    not_utf8.path_is_utf8 = false;
    // The first case is the one with nothing wrong, and each later case departs from it in one
    // respect. The table therefore does not settle which reason wins when two apply at once.
    const DecisionCase cases[] = {
        {"same content, line found", file(3, 100, one_content), false, found_line(),
         ReviewReason::none},
        {"same content, no listing there", file(3, 100, one_content), false, std::nullopt,
         ReviewReason::none},
        {"not on disk", std::nullopt, false, found_line(), ReviewReason::not_on_disk},
        {"the kept file under another name", file(1, 100, one_content), false, found_line(),
         ReviewReason::same_file_as_kept},
        {"a removed file under another name", file(2, 100, one_content), false, found_line(),
         ReviewReason::same_file_as_removed},
        {"protected", file(3, 100, one_content), true, found_line(), ReviewReason::protected_area},
        {"path not UTF-8", not_utf8, false, found_line(), ReviewReason::path_not_utf8},
        {"another size", file(3, 99, one_content), false, found_line(), ReviewReason::size_differs},
        {"content not read whole", file(3, 100, std::nullopt), false, found_line(),
         ReviewReason::content_not_confirmed},
        {"another content", file(3, 100, other_content), false, found_line(),
         ReviewReason::content_differs},
        {"listing unreadable", file(3, 100, one_content), false, unreadable,
         ReviewReason::listing_unreadable},
        {"line not found", file(3, 100, one_content), false, missing_line,
         ReviewReason::listing_line_not_found},
        {"line found twice", file(3, 100, one_content), false, repeated_line,
         ReviewReason::listing_line_repeated},
        {"entry continued by a mark", file(3, 100, one_content), false, marked,
         ReviewReason::listing_entry_continued_by_mark},
    };
    // Both have the size and content of the good copy, so the cases with inode 1 and inode 2 match
    // in size and content and can be held back just for being the same file.
    PlanFile kept = file(1, 100, one_content);
    PlanFile removed = file(2, 100, one_content);
    const PlanFile* removed_files[] = {&removed};
    for (const DecisionCase& decision_case : cases) {
        CopyDecision decision =
            decide_copy({decision_case.copy ? &*decision_case.copy : nullptr, &kept,
                         decision_case.in_protected_area, removed_files,
                         decision_case.listing ? &*decision_case.listing : nullptr});
        EXPECT_EQ(decision.reason, decision_case.reason) << decision_case.what;
        // The reason decides the expected action: none goes with removal, and any other reason
        // goes with review.
        EXPECT_EQ(decision.action, decision_case.reason == ReviewReason::none ? PlanAction::remove
                                                                              : PlanAction::review)
            << decision_case.what;
    }
}

TEST(CopyDecision, WithoutAKeptCopyEveryCopyIsForReview)
{
    PlanFile copy = file(3, 100, one_content);
    // The copy itself is on disk; the reason not_on_disk speaks here of the kept copy, which is
    // the null second value. With nothing kept, a removal could take the last copy.
    CopyDecision decision = decide_copy({&copy, nullptr, false, {}, nullptr});
    EXPECT_EQ(decision.action, PlanAction::review);
    EXPECT_EQ(decision.reason, ReviewReason::not_on_disk);
}

TEST(CopyDecision, EveryReasonHasItsOwnText)
{
    std::vector<std::string_view> texts;
    // The loop walks the numeric values from the first reason to the last, so these two must stay
    // the ends of the enumeration's run of reasons; a reason added outside them would go
    // unchecked.
    for (int reason = static_cast<int>(ReviewReason::not_on_disk);
         reason <= static_cast<int>(ReviewReason::listing_entry_continued_by_mark); ++reason) {
        std::string_view text = review_reason_text(static_cast<ReviewReason>(reason));
        EXPECT_FALSE(text.empty()) << reason;
        // The count is taken before the text is stored, so it is 0 unless an earlier reason has
        // the same text.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), text), 0) << text;
        texts.push_back(text);
    }
}

PlannedCopy planned(PlanAction action, std::uint64_t size_bytes)
{
    // The review reason is just one of several that would do, since the totals test looks at the
    // action's effect.
    return {
        {"A.ZIP", "1", "", file(9, size_bytes, one_content)},
        std::nullopt,
        {action, action == PlanAction::remove ? ReviewReason::none : ReviewReason::size_differs}};
}

TEST(PlanTotals, CountTheFilesAndBytesRemovedAndTheGroupsWithACopyForReview)
{
    // The bytes removed are 10 + 20 + 5 = 35; the 7 bytes for review are left out. The third group
    // stays empty and still counts as a group, but not as one for review.
    std::vector<PlannedGroup> groups(3);
    groups[0].copies = {planned(PlanAction::remove, 10), planned(PlanAction::remove, 20)};
    groups[1].copies = {planned(PlanAction::remove, 5), planned(PlanAction::review, 7)};
    PlanTotals totals = plan_totals(groups);
    EXPECT_EQ(totals.groups, 3u);
    EXPECT_EQ(totals.remove_files, 3u);
    EXPECT_EQ(totals.remove_bytes, 35u);
    EXPECT_EQ(totals.review_groups, 1u);
}
} // namespace
