#include "dupefinder/name_index.h"

#include "platform/files.h"

#include <array>

namespace {
constexpr int key_bytes = 8;
constexpr int digit_values = 256;

struct NameKey {
    std::uint64_t name = 0; // the stored bytes, the first one most significant
    std::uint32_t record_number = 0;
};

std::uint64_t name_as_number(std::string_view name)
{
    std::uint64_t number = 0;
    for (char character : name)
        number = number << 8 | static_cast<unsigned char>(character);
    return number;
}

using DigitCounts = std::array<std::array<std::uint32_t, digit_values>, key_bytes>;

DigitCounts count_digits(const std::vector<NameKey>& keys)
{
    DigitCounts counts{};
    for (const NameKey& key : keys)
        for (int digit = 0; digit < key_bytes; ++digit)
            ++counts[digit][(key.name >> (8 * digit)) & 0xFF];
    return counts;
}

// One stable distribution pass on a byte of the names; a byte that all names share is
// skipped, as it leaves the order as it stands.
void distribute_by_digit(std::vector<NameKey>& keys, std::vector<NameKey>& spare,
                         const std::array<std::uint32_t, digit_values>& counts, int digit)
{
    for (std::uint32_t count : counts)
        if (count == keys.size())
            return;
    std::array<std::uint32_t, digit_values> next_slot{};
    std::uint32_t slot = 0;
    for (int value = 0; value < digit_values; ++value) {
        next_slot[value] = slot;
        slot += counts[value];
    }
    for (const NameKey& key : keys)
        spare[next_slot[(key.name >> (8 * digit)) & 0xFF]++] = key;
    keys.swap(spare);
}
} // namespace

// A least-significant-digit radix sort over the name bytes: stable, so records that start in
// record order keep it among equal names.
std::vector<std::uint32_t> name_order(const BoundTable& table)
{
    std::vector<NameKey> keys(table.record_count);
    for (std::uint32_t record = 0; record < table.record_count; ++record)
        keys[record] = {name_as_number(field_text(table, record, DirectoryField::filename)),
                        record};
    DigitCounts counts = count_digits(keys);
    std::vector<NameKey> spare(keys.size());
    for (int digit = 0; digit < key_bytes; ++digit)
        distribute_by_digit(keys, spare, counts[digit], digit);
    std::vector<std::uint32_t> order(keys.size());
    for (std::size_t position = 0; position < keys.size(); ++position)
        order[position] = keys[position].record_number;
    return order;
}

bool write_name_index(const std::vector<std::uint32_t>& order)
{
    std::optional<File> file = create_file(name_index_file_name);
    if (!file)
        return false;
    constexpr std::size_t block_records = 16384;
    std::vector<std::uint8_t> block(4 * block_records);
    for (std::size_t start = 0; start < order.size(); start += block_records) {
        std::size_t count = std::min(block_records, order.size() - start);
        for (std::size_t index = 0; index < count; ++index) {
            std::array<std::uint8_t, 4> bytes = little_endian_count(order[start + index]);
            std::copy(bytes.begin(), bytes.end(), block.begin() + 4 * index);
        }
        if (!write_bytes(*file, block.data(), 4 * count).ok())
            return false;
    }
    return true;
}
