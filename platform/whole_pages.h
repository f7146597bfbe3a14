#pragma once
// The whole pages that a span of bytes covers, for the services that hand memory back and forth
// a page at a time.

#include <cstddef>

struct WholePages {
    void* first = nullptr;
    std::size_t bytes = 0; // 0 when the span covers no page whole
};

WholePages whole_pages_inside(void* start, std::size_t bytes);
