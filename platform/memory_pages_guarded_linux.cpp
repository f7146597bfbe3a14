#include "platform/memory_pages.h"

#include "platform/whole_pages.h"

#include <sys/mman.h>

#include <cstdlib>

namespace {
// A guard that cannot be set or lifted would leave the test build unguarded or its memory
// unusable: the program ends at once.
void protect_or_abort(WholePages pages, int protection)
{
    if (mprotect(pages.first, pages.bytes, protection) != 0)
        std::abort();
}
} // namespace

// The pages are given back as in the release build, then closed to every access, so that a
// read of one ends the program with SIGSEGV where the release build would read zero bytes.
void give_back_whole_pages(void* start, std::size_t bytes)
{
    WholePages pages = whole_pages_inside(start, bytes);
    if (pages.bytes == 0)
        return;
    madvise(pages.first, pages.bytes, MADV_DONTNEED);
    protect_or_abort(pages, PROT_NONE);
}

void take_back_whole_pages(void* start, std::size_t bytes)
{
    if (WholePages pages = whole_pages_inside(start, bytes); pages.bytes > 0)
        protect_or_abort(pages, PROT_READ | PROT_WRITE);
}
