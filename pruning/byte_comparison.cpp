/*
 * Reads two files in step, block by block, and both compares and hashes what each read brought, so
 * that one pass serves for both answers. The result counts as equal only after the last block; a
 * size of 0 gives equal files.
 */
#include "pruning/byte_comparison.h"

#include <algorithm>
#include <span>
#include <vector>

namespace {
constexpr std::size_t block_bytes = 64 * 1024;
} // namespace

ComparedFiles compare_files(File& first, File& second, std::uint64_t size)
{
    ComparedFiles compared;
    ContentHasher first_hasher;
    ContentHasher second_hasher;
    std::vector<char> first_block(block_bytes);
    std::vector<char> second_block(block_bytes);
    bool equal = true;
    for (std::uint64_t offset = 0; offset < size; offset += block_bytes) {
        // The last block may be short: 100000 bytes are read as 65536 and then 34464.
        std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(block_bytes, size - offset));
        IoResult first_read = read_bytes_at(first, offset, first_block.data(), wanted);
        IoResult second_read = read_bytes_at(second, offset, second_block.data(), wanted);
        compared.error_number =
            first_read.ok() ? second_read.error_number : first_read.error_number;
        // Leaves same_bytes false and the hashes unset. A file that ends early comes here too,
        // with error_number 0.
        if (compared.error_number != 0 || first_read.bytes < wanted || second_read.bytes < wanted)
            return compared;
        first_hasher.add(std::span<const char>(first_block).first(wanted));
        second_hasher.add(std::span<const char>(second_block).first(wanted));
        // After a difference the comparing stops but the reading goes on, since both hashes must
        // cover the whole size.
        equal = equal && std::equal(first_block.begin(),
                                    first_block.begin() + static_cast<std::ptrdiff_t>(wanted),
                                    second_block.begin());
    }
    compared.same_bytes = equal;
    compared.first = first_hasher.hash();
    compared.second = second_hasher.hash();
    return compared;
}
