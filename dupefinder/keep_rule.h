#pragma once
// The copy of each dupe group that the exports suggest keeping.

#include "common/export_options.h"
#include "dupefinder/table_reader.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The position among the group's members (record numbers in report order, at least one) of
// the member to keep.
std::size_t kept_member(const BoundTable& table, std::span<const std::uint32_t> members,
                        KeepRule keep_rule);
