#pragma once
// The content of a file on disk as XXH3-128 of its bytes, read from a file opened read-only
// without following a link or blocking, and checked before and after the read to be the
// file that the directory scan found, unchanged.

#include "platform/files.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

// Files are compared by their first part first, and whole only where the first parts agree.
constexpr std::size_t first_part_bytes = 16 * 1024;

struct ContentHash {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    auto operator<=>(const ContentHash&) const = default;
};

struct XXH3_state_s;

// XXH3-128 of bytes given piece by piece, for a reader that does something else with them too.
class ContentHasher {
  public:
    ContentHasher();
    ~ContentHasher();
    ContentHasher(const ContentHasher&) = delete;
    ContentHasher& operator=(const ContentHasher&) = delete;
    void add(std::span<const char> bytes);
    ContentHash hash() const;

  private:
    XXH3_state_s* state_;
};

// The hash as 32 hexadecimal digits, as xxhsum -H2 writes it.
std::string content_hex(const ContentHash& hash);

enum class ReadExtent { first_part, whole_file };

// Run on the reading thread after a file's first block has been read; tests change the file
// there.
using AfterFirstBlock = std::function<void(const std::string& path)>;

struct ContentReading {
    std::optional<ContentHash> hash;
    std::uint64_t bytes_read = 0;
    std::string problem; // why there is no hash, such as "changed while it was read"
};

// Hashes the first part or the whole of the file as the scan stamped it; a file that is
// not that one, or changes while it is read, gives no hash. The buffer holds at least the
// first part.
ContentReading read_content(const std::string& path, const FileStamp& scanned, ReadExtent extent,
                            std::span<char> buffer, const AfterFirstBlock& after_first_block);
