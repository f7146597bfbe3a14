#pragma once
// Taking entries out of a listing's bytes: where each planned entry line stands in the listing
// as it is now, with its continuation lines, and the listing without them, every other byte
// kept.

#include "pruning/prune_plan.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Bytes of the listing from begin to end: an entry line and its continuation lines, each with
// its line end.
struct LineSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool operator==(const LineSpan&) const = default;
};

// Where an entry stands, or why it cannot be taken out.
struct EntryPlace {
    std::optional<LineSpan> span;
    std::string problem;
};

// Each entry at its planned line when that line holds its bytes, else at the one line that
// does, followed by exactly its number of continuation lines; an entry whose lines another one
// of the list takes already is not placed.
std::vector<EntryPlace> place_entries(std::string_view listing,
                                      const std::vector<const ListingEntry*>& entries);

// The listing without the spans, which do not overlap.
std::string listing_without(std::string_view listing, std::vector<LineSpan> spans);
