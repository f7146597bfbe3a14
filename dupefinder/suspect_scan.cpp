#include "dupefinder/suspect_scan.h"

#include "dupefinder/ordered_work.h"
#include "dupefinder/suspect_stretch.h"
#include "platform/memory_pages.h"

#include <algorithm>
#include <vector>

namespace {
// Records in a stretch: few enough that the stretches in the making take little memory, enough
// that handing one over costs little beside its lines.
constexpr std::size_t stretch_records = 4096;

// Where the stretches go, in order: kept by the calling thread alone.
struct Handover {
    SuspectReport& report;
    DupeGroups& groups;
    StatusDisplay& display;
    bool group_open = false; // the last member handed over did not close its group
};

void hand_over_member(Handover& handover, const StretchSuspect& suspect)
{
    add_group_member(handover.groups, suspect.record_number);
    if (!suspect.opens_group)
        show_suspect_name(handover.display, {suspect.name.data(), suspect.name.size()});
    if (suspect.closes_group)
        close_group(handover.groups);
    handover.group_open = !suspect.closes_group;
}

// The stretch's lines into the report and its members into the groups and onto the screen,
// as a scan of the table in one piece did it: that checked the report before each group and
// so ended after the group during which a block failed. False once that point is reached.
bool hand_over(Handover& handover, const SuspectStretch& stretch)
{
    std::uint64_t stretch_start = handover.report.added_bytes;
    write_report_lines(handover.report, stretch.lines);
    std::optional<std::uint64_t> failed_block = failed_block_end(handover.report);
    for (const StretchSuspect& suspect : stretch.suspects) {
        if (suspect.opens_group && failed_block &&
            stretch_start + suspect.line_start > *failed_block)
            return false;
        hand_over_member(handover, suspect);
    }
    return !failed_block || handover.group_open;
}

// The index's entries that no stretch reads again are given back while the scan goes on, so
// that the groups and the stretches grow into the memory that the index leaves. A stretch
// reads from the entry before its first on, and is made only once the stretch a slot count
// before it has been handed over: so its maker knows every stretch up to that one done. The
// maker of every so many stretches gives back what the stretches done since the last time
// have passed.
constexpr std::size_t stretches_given_back_together =
    (std::size_t{1} << 20) / (stretch_records * sizeof(IndexEntry));

void give_back_spent_entries(NameIndex& index, std::size_t stretch, std::size_t slot_count)
{
    constexpr std::size_t together = stretches_given_back_together;
    std::size_t handed_over = stretch + 1 - std::min(stretch + 1, slot_count);
    if (handed_over == 0 || handed_over % together != 0)
        return;
    std::size_t spent_end = handed_over * stretch_records - 1;
    std::size_t spent_start = handed_over == together ? 0 : spent_end - together * stretch_records;
    give_back_whole_pages(index.entries.data() + spent_start,
                          (spent_end - spent_start) * sizeof(IndexEntry));
}
} // namespace

void scan_for_suspects(const BoundTable& table, NameIndex index, MatchMode match_mode,
                       SuspectReport& report, DupeGroups& groups, StatusDisplay& display,
                       int thread_count)
{
    const TableCursor cursor = cursor_over(table, index);
    std::size_t record_count = index.entries.size();
    std::size_t stretch_count = (record_count + stretch_records - 1) / stretch_records;
    // The calling thread hands the stretches over while each worker makes one.
    int worker_count = std::max(thread_count, 1) - 1;
    std::vector<SuspectStretch> stretches(std::max(worker_count, 1));
    for (SuspectStretch& stretch : stretches)
        stretch = stretch_of_at_most(stretch_records);
    Handover handover{report, groups, display};
    make_and_take_in_order(
        stretch_count, worker_count, stretches.size(),
        [&](std::size_t stretch, std::size_t slot) {
            give_back_spent_entries(index, stretch, stretches.size());
            std::size_t first = stretch * stretch_records;
            scan_stretch(cursor, match_mode, first, std::min(first + stretch_records, record_count),
                         stretches[slot]);
        },
        [&](std::size_t slot) {
            return hand_over(handover, stretches[slot]) && !table.bytes.lost_bytes();
        });
}
