#pragma once
// The sort of the name index's entries inside one group of equal first name bytes.

#include "dupefinder/name_index.h"

#include <span>

// Sorts a group of entries whose names share their first byte and stand in record order: in
// ascending order of their names as unsigned bytes, equal names in ascending record number.
// A group that fits the spare entries is sorted through them a byte at a time; a larger one
// is first split in place by its next name byte.
void sort_name_group(std::span<IndexEntry> group, std::span<IndexEntry> spare);
