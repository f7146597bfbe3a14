#pragma once
// Memory that the program keeps but will not read again, given back to the system while the
// program goes on, so that what it makes next can take its place.

#include <cstddef>

// Gives back the whole pages inside the bytes, which read as zero from then on; the bytes of
// the pages at either end that the span only partly covers stay as they are. The memory is
// still the program's: it may be written again, and it is freed as usual.
void give_back_whole_pages(void* start, std::size_t bytes);
