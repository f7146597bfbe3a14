#pragma once
// Memory that the program keeps but will not read again, given back to the system while the
// program goes on, so that what it makes next can take its place.

#include <cstddef>

// Gives back the whole pages inside the bytes; the bytes of the pages at either end that the
// span only partly covers stay as they are. The program neither reads nor writes those pages
// again until it has taken them back: a build that guards given-back pages ends the program at
// such a read, where another reads zero bytes.
void give_back_whole_pages(void* start, std::size_t bytes);

// Makes the whole pages inside the bytes, given back or not, the program's own again, those
// given back reading as zero; memory is taken back before it is freed.
void take_back_whole_pages(void* start, std::size_t bytes);
