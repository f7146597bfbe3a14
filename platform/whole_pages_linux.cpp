/*
 * Rounds a span's start up and its end down to page boundaries.
 */
#include "platform/whole_pages.h"

#include <unistd.h>

#include <cstdint>

WholePages whole_pages_inside(void* start, std::size_t bytes)
{
    const auto page_bytes = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    auto first = reinterpret_cast<std::uintptr_t>(start);
    std::uintptr_t end = first + bytes;
    // With 4096-byte pages, 10000 bytes from 5000 become 4096 bytes from 8192.
    first = (first + page_bytes - 1) / page_bytes * page_bytes;
    end = end / page_bytes * page_bytes;
    if (first >= end)
        return {};
    return {reinterpret_cast<void*>(first), end - first};
}
