#pragma once
// The name index: the table's record numbers in the order of their stored file names, kept
// in iname.fdx while the dupe finder runs.

#include "dupefinder/table_reader.h"

#include <cstdint>
#include <string_view>
#include <vector>

constexpr std::string_view name_index_file_name = "iname.fdx";

// Record numbers in ascending order of the 8 stored FILENAME bytes compared as unsigned
// values; records with equal names in ascending record number.
std::vector<std::uint32_t> name_order(const BoundTable& table);

// Writes the order into iname.fdx, one 4-byte little-endian record number after another,
// replacing an old file. False when the file cannot be created or written in full.
bool write_name_index(const std::vector<std::uint32_t>& order);
