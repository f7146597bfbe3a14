/*
 * Opens a file without following a link, compares its stamp with the one from the scan, hashes the
 * wanted bytes block by block and compares the stamp again; a hash is given only when both
 * comparisons hold. A step that fails leaves its reason in the reading's problem and the hash
 * unset. ContentHasher owns the xxHash state that the blocks are fed into.
 */
#include "filebase/content_hash.h"

#include <fcntl.h>
#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace {
constexpr std::string_view changed_problem = "changed while it was read";

ContentHash content_hash_of(XXH128_hash_t hash)
{
    return {hash.high64, hash.low64};
}

std::optional<File> open_without_following(const std::string& path, std::string& problem)
{
    // O_NONBLOCK keeps the open from waiting for a writer if the name has come to lead to a FIFO
    // since the scan.
    File file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.is_open())
        return file;
    // The name now leads to a link, or to nothing.
    problem =
        errno == ELOOP || errno == ENOENT ? std::string(changed_problem) : file_error_text(errno);
    return std::nullopt;
}

// The file that the scan found, its size and last change as they were.
bool is_unchanged(const File& file, const FileStamp& scanned)
{
    // A stamp that cannot be taken counts as a change.
    std::optional<FileStamp> now = file_stamp(file);
    return now && now->same_contents(scanned);
}

// Reads the file's first count bytes block by block into the hash state; false when the
// file ends early or a read fails, and then the problem says why.
bool hash_blocks(File& file, std::uint64_t count, std::span<char> buffer, ContentHasher& hasher,
                 ContentReading& reading, const std::function<void()>& after_first_block)
{
    // bytes_read is also the offset of the next read. For 1,200,000 bytes and a buffer of 524,288
    // the reads ask for 524,288, 524,288 and 151,424. The buffer must not be empty, or the loop
    // would not advance; a count of 0 reads nothing and still succeeds.
    while (reading.bytes_read < count) {
        std::size_t wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>(buffer.size(), count - reading.bytes_read));
        IoResult read = read_bytes_at(file, reading.bytes_read, buffer.data(), wanted);
        reading.bytes_read += read.bytes;
        if (!read.ok() || read.bytes < wanted) {
            reading.problem =
                read.ok() ? std::string(changed_problem) : file_error_text(read.error_number);
            return false;
        }
        hasher.add(buffer.first(read.bytes));
        // The total equals this block's bytes only after the first block.
        if (reading.bytes_read == read.bytes)
            after_first_block();
    }
    return true;
}
} // namespace

ContentHasher::ContentHasher() : state_(XXH3_createState())
{
    if (state_ == nullptr)
        throw std::bad_alloc();
    XXH3_128bits_reset(state_);
}

ContentHasher::~ContentHasher()
{
    XXH3_freeState(state_);
}

void ContentHasher::add(std::span<const char> bytes)
{
    XXH3_128bits_update(state_, bytes.data(), bytes.size());
}

ContentHash ContentHasher::hash() const
{
    return content_hash_of(XXH3_128bits_digest(state_));
}

std::string content_hex(const ContentHash& hash)
{
    constexpr char digits[] = "0123456789abcdef";
    std::string text;
    // From the top four bits of the high half down to the lowest of the low half; leading zeros
    // are kept, so the text has a fixed length.
    for (std::uint64_t half : {hash.high, hash.low})
        for (int shift = 60; shift >= 0; shift -= 4)
            text += digits[(half >> shift) & 0xf];
    return text;
}

ContentReading read_content(const std::string& path, const FileStamp& scanned, ReadExtent extent,
                            std::span<char> buffer, const AfterFirstBlock& after_first_block)
{
    ContentReading reading;
    std::optional<File> file = open_without_following(path, reading.problem);
    if (!file)
        return reading;
    if (!is_unchanged(*file, scanned)) {
        reading.problem = changed_problem;
        return reading;
    }
    std::uint64_t count = extent == ReadExtent::whole_file
                              ? scanned.size_bytes
                              : std::min<std::uint64_t>(scanned.size_bytes, first_part_bytes);
    // Only a hint to the kernel about read-ahead, so its result is not looked at.
    posix_fadvise(file->descriptor(), 0, 0,
                  extent == ReadExtent::whole_file ? POSIX_FADV_SEQUENTIAL : POSIX_FADV_RANDOM);
    ContentHasher hasher;
    auto call_hook = [&] {
        if (after_first_block)
            after_first_block(path);
    };
    if (!hash_blocks(*file, count, buffer, hasher, reading, call_hook))
        return reading;
    // A file rewritten in place during the read can yield full blocks that mix old and new bytes;
    // only this second comparison catches that.
    if (!is_unchanged(*file, scanned)) {
        reading.problem = changed_problem;
        return reading;
    }
    reading.hash = hasher.hash();
    return reading;
}
