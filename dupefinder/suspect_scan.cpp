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

// The index's entries that no stretch still to be taken reads, given back on the calling thread
// as it takes the stretches, so that the groups and the stretches grow into the memory that the
// index leaves: every stretch not yet taken, made or in the making, reads from the look-behind
// of the next one on, however many are made ahead. Owned by the scan; the pages given back are
// taken back before the index is freed, which a build that guards them needs.
class SpentIndex {
  public:
    explicit SpentIndex(NameIndex& index) : index_(index) {}
    SpentIndex(const SpentIndex&) = delete;
    SpentIndex& operator=(const SpentIndex&) = delete;
    ~SpentIndex()
    {
        take_back_whole_pages(index_.entries.data(), spent_entries_ * sizeof(IndexEntry));
    }

    // Gives back the entries before the one at end, which no stretch reads again.
    void give_back_before(std::size_t end)
    {
        spent_entries_ = end;
        give_back_whole_pages(index_.entries.data(), spent_entries_ * sizeof(IndexEntry));
    }

  private:
    NameIndex& index_;
    std::size_t spent_entries_ = 0; // from the first on
};

// The index is given back every so many stretches taken, about a mebibyte at a time.
constexpr std::size_t stretches_given_back_together =
    (std::size_t{1} << 20) / (stretch_records * sizeof(IndexEntry));

// The index begins on a page and the entries of a stretch fill whole pages, so that each stretch
// begins on a page: what is given back ends where the page of the next stretch's look-behind
// begins, and a look-behind one entry short would give that page back too.
static_assert(stretch_records * sizeof(IndexEntry) % index_alignment_bytes == 0);

// Where the stretches go, in order: kept by the calling thread alone.
struct Handover {
    SuspectReport& report;
    DupeGroups& groups;
    StatusDisplay& display;
    SpentIndex& spent_index;
    std::size_t stretches_taken = 0;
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

// The next stretch handed over, and the index behind it given back; false as hand_over.
bool take_stretch(Handover& handover, const SuspectStretch& stretch)
{
    bool go_on = hand_over(handover, stretch);
    std::size_t taken = ++handover.stretches_taken;
    if (taken % stretches_given_back_together == 0)
        handover.spent_index.give_back_before(taken * stretch_records - stretch_look_behind);
    return go_on;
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
    SpentIndex spent_index(index);
    Handover handover{report, groups, display, spent_index};
    make_and_take_in_order(
        stretch_count, worker_count, stretches.size(),
        [&](std::size_t stretch, std::size_t slot) {
            std::size_t first = stretch * stretch_records;
            scan_stretch(cursor, match_mode, first, std::min(first + stretch_records, record_count),
                         stretches[slot]);
        },
        [&](std::size_t slot) {
            return take_stretch(handover, stretches[slot]) && !table.bytes.lost_bytes();
        });
}
