#pragma once
// Files mapped read-only into memory, guarded against being cut short while they are read: a
// read of a page that the file no longer reaches finds zero bytes instead of ending the
// program with SIGBUS, and the mapping notes that it lost bytes. The guard costs the reads
// nothing; it acts only in the fault.

#include "platform/files.h"

#include <cstdint>
#include <optional>

// Unmapped with its last owner.
class MappedFile {
  public:
    MappedFile() = default;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    const std::uint8_t* get() const
    {
        return start_;
    }
    const std::uint8_t& operator[](std::uint64_t offset) const
    {
        return start_[offset];
    }
    // True once a read found the file shorter than it was when it was mapped: the bytes that
    // it no longer held read as zero.
    bool lost_bytes() const;

  private:
    friend std::optional<MappedFile> map_for_reading(const File& file, std::uint64_t size_bytes);
    const std::uint8_t* start_ = nullptr;
    std::uint64_t size_bytes_ = 0;
    int guard_ = -1; // the guarded range it holds
};

// The open file's first size_bytes (at least one) mapped for reading and read ahead from the
// disk in order; none when it cannot be mapped.
std::optional<MappedFile> map_for_reading(const File& file, std::uint64_t size_bytes);
