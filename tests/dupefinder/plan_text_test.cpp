/*
 * A plan built by hand is written as text and compared whole with the expected page. Its two
 * groups cover a kept copy, a removal with its listing entry, reviews with and without a file on
 * disk, and a group that keeps nothing. The totals come from plan_totals over the same groups, so
 * the last lines depend on that function too.
 */
#include "dupefinder/plan_text.h"

#include <gtest/gtest.h>

namespace {
// The file name is fixed to that of the first group, so the second group's copy is spelled out in
// braces instead.
PlanCopy on_disk(std::string area_key, std::string area_name, std::string path,
                 std::uint64_t size_bytes)
{
    return {"PKZ204G.EXE", std::move(area_key), std::move(area_name),
            PlanFile{std::move(path), size_bytes, 0, 1, size_bytes, ContentHash{1, 2}, true}};
}

PrunePlan two_groups()
{
    PrunePlan plan;
    plan.heading = {{"pairscan", "PW7"},  "2026-12-26T03:40:12Z", "/srv/bbs",
                    MatchMode::full_name, KeepRule::newest,       {"3", "5/UTILS"}};
    PlannedGroup first{1, "PKZ204G.EXE",
                       on_disk("1", "Archivers", "/srv/bbs/a/PKZ204G.EXE", 202574)};
    first.copies.push_back(
        {on_disk("2", "Utilities", "/srv/bbs/u/PKZ204G.EXE", 202574),
         PlanListing{"/srv/bbs/u/FILES.BBS", 0, EntryLineSearch::found, 7, "PKZ204G.EXE", 2, false},
         {PlanAction::remove, ReviewReason::none}});
    first.copies.push_back({on_disk("3", "Games", "/srv/bbs/g/PKZ204G.EXE", 202574),
                            std::nullopt,
                            {PlanAction::review, ReviewReason::protected_area}});
    // Without a PlanFile there is neither path nor size, so the text falls back to the bare name
    // and the area.
    first.copies.push_back({{"PKZ204G.EXE", "4", "CD-ROM", std::nullopt},
                            std::nullopt,
                            {PlanAction::review, ReviewReason::not_on_disk}});
    PlannedGroup second{2, "ZOO210.EXE", std::nullopt};
    second.copies.push_back({{"ZOO210.EXE", "1", "Archivers", std::nullopt},
                             std::nullopt,
                             {PlanAction::review, ReviewReason::not_on_disk}});
    plan.groups = {first, second};
    // One removal makes 202574 bytes. Three copies are for review, but they lie in two groups, and
    // the groups are what is counted.
    plan.totals = plan_totals(plan.groups);
    return plan;
}

TEST(PlanText, ShowsWhatIsKeptRemovedAndLeftForReviewPerGroupAndTheTotals)
{
    ExportSink sink;
    write_plan_text(sink, two_groups());
    EXPECT_EQ(sink.pending,
              "Prune plan of /srv/bbs, made 2026-12-26T03:40:12Z\n"
              "Names matched: full; copy kept: newest; protected areas: 3, 5/UTILS\n"
              "\n"
              "Group 1: PKZ204G.EXE\n"
              "  Keeping:  /srv/bbs/a/PKZ204G.EXE (202574 bytes, area 1 Archivers)\n"
              "  Removing: /srv/bbs/u/PKZ204G.EXE (202574 bytes, area 2 Utilities)\n"
              "            its entry: line 7 of /srv/bbs/u/FILES.BBS, and 2 continuation lines "
              "after it\n"
              "  Review:   /srv/bbs/g/PKZ204G.EXE (202574 bytes, area 3 Games): protected area\n"
              "  Review:   PKZ204G.EXE (area 4 CD-ROM): not on disk\n"
              "\n"
              "Group 2: ZOO210.EXE\n"
              "  Keeping:  nothing: no copy is on disk\n"
              "  Review:   ZOO210.EXE (area 1 Archivers): not on disk\n"
              "\n"
              "Groups: 2\n"
              "To remove: 1 file, 202574 bytes\n"
              "Groups for review: 2\n");
}
} // namespace
