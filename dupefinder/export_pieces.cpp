#include "dupefinder/export_pieces.h"

#include "dupefinder/ordered_work.h"
#include "filebase/member_on_disk.h"

#include <algorithm>
#include <vector>

namespace {
// Groups in a piece: enough that handing one over costs little beside its text, few enough
// that the pieces in the making take little memory (some 400 KiB of JSON each).
constexpr std::size_t groups_in_a_piece = 1024;

// A piece's text and what its groups count, made on a worker and taken by the calling thread.
struct Piece {
    std::string text;
    DupeTally tally;
};

void make_piece(Piece& piece, const ExportedGroups& exported, GroupFormat format,
                std::size_t piece_number)
{
    piece.text.clear();
    clear_tally(piece.tally);
    std::size_t first_group = piece_number * groups_in_a_piece;
    std::size_t end_group = std::min(first_group + groups_in_a_piece, group_count(exported.groups));
    GroupWalk walk =
        walk_groups(exported.table, exported.groups, exported.keep_rule, first_group, end_group);
    walk.disk = exported.disk;
    while (read_next_group(walk)) {
        count_group(piece.tally, walk.members, walk.kept);
        if (walk.disk != nullptr)
            piece.tally.totals.reclaimable_bytes_by_content += reclaimable_bytes_by_content(
                walk.disk->check, walk.records, walk.records[walk.kept]);
        format(piece.text, walk);
    }
}
} // namespace

DupeTally write_groups(ExportSink& sink, const ExportedGroups& exported, GroupFormat format)
{
    std::size_t piece_count =
        (group_count(exported.groups) + groups_in_a_piece - 1) / groups_in_a_piece;
    int worker_count = std::max(exported.thread_count, 1) - 1;
    std::vector<Piece> pieces(std::max(worker_count, 1));
    DupeTally tally;
    make_and_take_in_order(
        piece_count, worker_count, pieces.size(),
        [&](std::size_t piece, std::size_t slot) {
            make_piece(pieces[slot], exported, format, piece);
        },
        [&](std::size_t slot) {
            write_to_sink(sink, pieces[slot].text);
            add_tally(tally, pieces[slot].tally);
            return !sink.failed;
        });
    return tally;
}
