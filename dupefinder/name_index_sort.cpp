#include "dupefinder/name_index_sort.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace {
constexpr int byte_values = 256;
constexpr int name_bytes = std::tuple_size_v<StoredName>;

using ByteCounts = std::array<std::uint32_t, byte_values>;

unsigned name_byte(const IndexEntry& entry, int byte)
{
    return static_cast<unsigned char>(entry.name[byte]);
}

// The start of each byte value's run when the entries are grouped by that byte.
ByteCounts run_starts(const ByteCounts& counts)
{
    ByteCounts starts{};
    std::uint32_t start = 0;
    for (int value = 0; value < byte_values; ++value) {
        starts[value] = start;
        start += counts[value];
    }
    return starts;
}

bool all_share_byte(std::span<const IndexEntry> entries, const ByteCounts& counts, int byte)
{
    return counts[name_byte(entries[0], byte)] == entries.size();
}

// Stable passes through the spare entries, from the last name byte up to first_byte; a byte
// that all entries share is skipped.
void sort_through_spare(std::span<IndexEntry> entries, std::span<IndexEntry> spare, int first_byte)
{
    std::array<ByteCounts, name_bytes> counts{};
    for (const IndexEntry& entry : entries)
        for (int byte = first_byte; byte < name_bytes; ++byte)
            ++counts[byte][name_byte(entry, byte)];
    std::span<IndexEntry> sorted = entries;
    std::span<IndexEntry> other = spare.first(entries.size());
    for (int byte = name_bytes - 1; byte >= first_byte; --byte) {
        if (all_share_byte(entries, counts[byte], byte))
            continue;
        ByteCounts next_place = run_starts(counts[byte]);
        for (const IndexEntry& entry : sorted)
            other[next_place[name_byte(entry, byte)]++] = entry;
        std::swap(sorted, other);
    }
    if (sorted.data() != entries.data())
        std::copy(sorted.begin(), sorted.end(), entries.begin());
}

// Moves every entry into the run of its byte value, runs in ascending order: each entry is
// swapped straight into the next free place of its run. Equal names lose their order.
void group_in_place(std::span<IndexEntry> entries, int byte, const ByteCounts& counts)
{
    const ByteCounts starts = run_starts(counts);
    ByteCounts next_free = starts;
    for (int value = 0; value < byte_values; ++value) {
        std::uint32_t run_end = starts[value] + counts[value];
        while (next_free[value] < run_end) {
            IndexEntry entry = entries[next_free[value]];
            for (unsigned target = name_byte(entry, byte); target != unsigned(value);
                 target = name_byte(entry, byte))
                std::swap(entry, entries[next_free[target]++]);
            entries[next_free[value]++] = entry;
        }
    }
}

// Sorts by the name bytes from first_byte on; true when equal names may have left their order.
bool sort_by_names(std::span<IndexEntry> entries, std::span<IndexEntry> spare, int first_byte)
{
    if (entries.size() <= spare.size()) {
        sort_through_spare(entries, spare, first_byte);
        return false;
    }
    for (int byte = first_byte; byte < name_bytes; ++byte) {
        ByteCounts counts{};
        for (const IndexEntry& entry : entries)
            ++counts[name_byte(entry, byte)];
        if (all_share_byte(entries, counts, byte))
            continue;
        group_in_place(entries, byte, counts);
        std::size_t run_start = 0;
        for (std::uint32_t count : counts) {
            if (count > 1)
                sort_by_names(entries.subspan(run_start, count), spare, byte + 1);
            run_start += count;
        }
        return true;
    }
    return false; // all names are equal, still in record order
}

bool same_name(const IndexEntry& left, const IndexEntry& right)
{
    return left.name == right.name;
}

void order_equal_names_by_record(std::span<IndexEntry> entries)
{
    auto by_record = [](const IndexEntry& left, const IndexEntry& right) {
        return left.record_number < right.record_number;
    };
    for (auto run = entries.begin(); run != entries.end();) {
        auto run_end = std::find_if_not(run + 1, entries.end(), [&](const IndexEntry& entry) {
            return same_name(entry, *run);
        });
        std::sort(run, run_end, by_record);
        run = run_end;
    }
}
} // namespace

void sort_name_group(std::span<IndexEntry> group, std::span<IndexEntry> spare)
{
    if (sort_by_names(group, spare, 1))
        order_equal_names_by_record(group);
}
