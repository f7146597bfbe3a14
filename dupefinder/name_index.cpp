#include "dupefinder/name_index.h"

#include "dupefinder/name_index_sort.h"
#include "dupefinder/worker_threads.h"
#include "platform/files.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <span>

namespace {
constexpr int byte_values = 256;
// The index is written in blocks of this many record numbers.
constexpr std::size_t block_records = 256 * 1024;

using ByteCounts = std::array<std::uint32_t, byte_values>;

// The records that one thread reads: its share of the table in record order.
struct RecordRange {
    std::uint32_t first = 0;
    std::uint32_t end = 0;
};

RecordRange share_of_records(std::uint32_t record_count, int thread_count, int thread)
{
    auto bound = [&](int share) {
        return static_cast<std::uint32_t>(std::uint64_t{record_count} * share / thread_count);
    };
    return {bound(thread), bound(thread + 1)};
}

// The FILENAME fields of the records, read straight from the mapping: the first record's and
// the distance from one record's to the next.
struct NameColumn {
    const std::uint8_t* first_name = nullptr;
    std::uint64_t record_bytes = 0;

    const std::uint8_t* name_of(std::uint32_t record) const
    {
        return first_name + record * record_bytes;
    }
};

NameColumn name_column(const BoundTable& table)
{
    int filename = static_cast<int>(DirectoryField::filename);
    return {table.bytes.get() + table.header_bytes + table.field_positions[filename],
            table.record_bytes};
}

ByteCounts count_first_bytes(NameColumn names, RecordRange range)
{
    ByteCounts counts{};
    for (std::uint32_t record = range.first; record < range.end; ++record)
        ++counts[names.name_of(record)[0]];
    return counts;
}

// Where each thread puts its first record of each first byte: behind the records of every
// lower byte and behind the earlier threads' records of the same byte, so that records of
// one byte keep their record order.
std::vector<ByteCounts> first_places(const std::vector<ByteCounts>& thread_counts)
{
    std::vector<ByteCounts> places(thread_counts.size());
    std::uint32_t place = 0;
    for (int value = 0; value < byte_values; ++value) {
        for (std::size_t thread = 0; thread < thread_counts.size(); ++thread) {
            places[thread][value] = place;
            place += thread_counts[thread][value];
        }
    }
    return places;
}

// Copies the names of a thread's records beside their numbers to their places.
void place_entries(NameColumn names, RecordRange range, ByteCounts next_place,
                   std::span<IndexEntry> entries)
{
    for (std::uint32_t record = range.first; record < range.end; ++record) {
        const std::uint8_t* name = names.name_of(record);
        IndexEntry& entry = entries[next_place[name[0]]++];
        std::memcpy(entry.name.data(), name, entry.name.size());
        entry.record_number = record;
    }
}

// The groups of entries that share a first byte, largest first, so that the threads that
// share them out end at about the same time.
std::vector<std::span<IndexEntry>> groups_by_size(std::span<IndexEntry> entries,
                                                  const std::vector<ByteCounts>& thread_counts)
{
    std::vector<std::span<IndexEntry>> groups;
    std::size_t start = 0;
    for (int value = 0; value < byte_values; ++value) {
        std::size_t count = 0;
        for (const ByteCounts& counts : thread_counts)
            count += counts[value];
        if (count > 0)
            groups.push_back(entries.subspan(start, count));
        start += count;
    }
    std::sort(groups.begin(), groups.end(),
              [](auto left, auto right) { return left.size() > right.size(); });
    return groups;
}

// Each thread sorts through spare entries of its own; all of them together take at most a
// byte a record, and a group larger than a thread's spare is split in place first.
std::size_t spare_entries_per_thread(const std::vector<std::span<IndexEntry>>& groups,
                                     std::size_t record_count, int thread_count)
{
    std::size_t largest_group = groups.empty() ? 0 : groups.front().size();
    std::size_t share = record_count / sizeof(IndexEntry) / static_cast<std::size_t>(thread_count);
    return std::min(largest_group, share);
}

// The spare entries of all threads are one allocation, given back whole when the sort ends.
void sort_groups(const std::vector<std::span<IndexEntry>>& groups, std::size_t record_count,
                 int thread_count)
{
    std::size_t spare_entries = spare_entries_per_thread(groups, record_count, thread_count);
    IndexEntries all_spare(spare_entries * static_cast<std::size_t>(thread_count));
    std::atomic<std::size_t> next_group{0};
    run_on_threads(thread_count, [&](int thread) {
        std::span<IndexEntry> spare = std::span(all_spare).subspan(
            spare_entries * static_cast<std::size_t>(thread), spare_entries);
        for (std::size_t group; (group = next_group.fetch_add(1)) < groups.size();)
            sort_name_group(groups[group], spare);
    });
}
} // namespace

// The threads read their shares of the table twice: once to count the first name bytes,
// once to put each entry into its first byte's group. The groups are then sorted apart.
NameIndex build_name_index(const BoundTable& table, int thread_count)
{
    thread_count = std::max(thread_count, 1);
    NameColumn names = name_column(table);
    std::vector<ByteCounts> thread_counts(static_cast<std::size_t>(thread_count));
    run_on_threads(thread_count, [&](int thread) {
        thread_counts[thread] =
            count_first_bytes(names, share_of_records(table.record_count, thread_count, thread));
    });
    std::vector<ByteCounts> places = first_places(thread_counts);
    NameIndex index;
    index.entries.resize(table.record_count);
    run_on_threads(thread_count, [&](int thread) {
        place_entries(names, share_of_records(table.record_count, thread_count, thread),
                      places[thread], index.entries);
    });
    sort_groups(groups_by_size(index.entries, thread_counts), table.record_count, thread_count);
    return index;
}

int write_name_index(const NameIndex& name_index)
{
    const IndexEntries& order = name_index.entries;
    std::optional<File> file = create_file(name_index_file_name);
    if (!file)
        return last_file_error();
    std::vector<std::uint8_t> block(4 * std::min(block_records, order.size()));
    for (std::size_t start = 0; start < order.size(); start += block_records) {
        std::size_t count = std::min(block_records, order.size() - start);
        for (std::size_t index = 0; index < count; ++index) {
            std::array<std::uint8_t, 4> bytes =
                little_endian_count(order[start + index].record_number);
            std::copy(bytes.begin(), bytes.end(), block.begin() + 4 * index);
        }
        if (IoResult written = write_bytes(*file, block.data(), 4 * count); !written.ok())
            return written.error_number;
    }
    return 0;
}
