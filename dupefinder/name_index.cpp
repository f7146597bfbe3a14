#include "dupefinder/name_index.h"

#include "platform/files.h"

#include <algorithm>
#include <array>
#include <span>

namespace {
constexpr int key_bytes = 8;
constexpr int digit_values = 256;
constexpr int first_name_digit = key_bytes - 1; // the first stored byte is the top digit

using NameKey = IndexEntry;
using DigitCounts = std::array<std::uint32_t, digit_values>;

// The name read as a number of 8 digits, its first byte the most significant.
unsigned digit_of(const NameKey& key, int digit)
{
    return static_cast<unsigned char>(key.name[first_name_digit - digit]);
}

// Copies the keys into the other span, grouped by the digit in ascending order and in their
// own order within a group.
void distribute_by_digit(std::span<const NameKey> keys, std::span<NameKey> target,
                         const DigitCounts& counts, int digit)
{
    DigitCounts next_slot{};
    std::uint32_t slot = 0;
    for (int value = 0; value < digit_values; ++value) {
        next_slot[value] = slot;
        slot += counts[value];
    }
    for (const NameKey& key : keys)
        target[next_slot[digit_of(key, digit)]++] = key;
}

// Sorts keys that share their top digit by the lower digits, one stable pass a digit from
// the least significant up; a digit that all keys share is skipped.
void sort_by_lower_digits(std::span<NameKey> keys, std::span<NameKey> spare)
{
    std::array<DigitCounts, first_name_digit> counts{};
    for (const NameKey& key : keys)
        for (int digit = 0; digit < first_name_digit; ++digit)
            ++counts[digit][digit_of(key, digit)];
    std::span<NameKey> sorted = keys;
    std::span<NameKey> other = spare;
    for (int digit = 0; digit < first_name_digit; ++digit) {
        if (std::find(counts[digit].begin(), counts[digit].end(), keys.size()) !=
            counts[digit].end())
            continue;
        distribute_by_digit(sorted, other, counts[digit], digit);
        std::swap(sorted, other);
    }
    if (sorted.data() != keys.data())
        std::copy(sorted.begin(), sorted.end(), keys.begin());
}
} // namespace

// One stable distribution of all records by the first name byte, then each group sorted by
// the other bytes while it fits the processor's cache. Records that start in record order
// keep it among equal names.
NameIndex build_name_index(const BoundTable& table)
{
    std::vector<NameKey> keys(table.record_count);
    DigitCounts first_digit_counts{};
    for (std::uint32_t record = 0; record < table.record_count; ++record) {
        std::string_view name = field_text(table, record, DirectoryField::filename);
        std::copy(name.begin(), name.end(), keys[record].name.begin());
        keys[record].record_number = record;
        ++first_digit_counts[digit_of(keys[record], first_name_digit)];
    }
    NameIndex index;
    index.entries.resize(keys.size());
    std::span<NameKey> sorted(index.entries);
    distribute_by_digit(keys, sorted, first_digit_counts, first_name_digit);
    std::span<NameKey> scratch(keys);
    std::size_t group_start = 0;
    for (std::uint32_t count : first_digit_counts) {
        sort_by_lower_digits(sorted.subspan(group_start, count),
                             scratch.subspan(group_start, count));
        group_start += count;
    }
    return index;
}

bool write_name_index(const NameIndex& name_index)
{
    const std::vector<IndexEntry>& order = name_index.entries;
    std::optional<File> file = create_file(name_index_file_name);
    if (!file)
        return false;
    constexpr std::size_t block_records = 16384;
    std::vector<std::uint8_t> block(4 * block_records);
    for (std::size_t start = 0; start < order.size(); start += block_records) {
        std::size_t count = std::min(block_records, order.size() - start);
        for (std::size_t index = 0; index < count; ++index) {
            std::array<std::uint8_t, 4> bytes =
                little_endian_count(order[start + index].record_number);
            std::copy(bytes.begin(), bytes.end(), block.begin() + 4 * index);
        }
        if (!write_bytes(*file, block.data(), 4 * count).ok())
            return false;
    }
    return true;
}
