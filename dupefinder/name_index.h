#pragma once
// The name index: the table's record numbers in the order of their stored file names, kept
// in iname.fdx while the dupe finder runs.

#include "common/program_contract.h"
#include "dupefinder/table_reader.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// The 8 stored FILENAME characters of a record.
using StoredName = std::array<char, 8>;

// A record's name beside its number, so that a walk in name order reads the names one after
// another.
struct IndexEntry {
    StoredName name;
    std::uint32_t record_number = 0;
};

// Owned by the dupe finder's driver: the records in ascending order of their 8 stored
// FILENAME bytes compared as unsigned values, records with equal names in ascending record
// number.
struct NameIndex {
    std::vector<IndexEntry> entries;
};

NameIndex build_name_index(const BoundTable& table);

// Writes the record numbers into iname.fdx, 4 bytes little-endian each, replacing an old
// file. False when the file cannot be created or written in full.
bool write_name_index(const NameIndex& name_index);
