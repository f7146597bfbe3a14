#include "platform/memory_pages.h"

#include "platform/whole_pages.h"

#include <sys/mman.h>

void give_back_whole_pages(void* start, std::size_t bytes)
{
    if (WholePages pages = whole_pages_inside(start, bytes); pages.bytes > 0)
        madvise(pages.first, pages.bytes, MADV_DONTNEED);
}

// Pages given back by MADV_DONTNEED are the program's at once, reading as zero.
void take_back_whole_pages(void*, std::size_t) {}
