#pragma once
// The copy of each dupe group that the exports suggest keeping.

#include "dupefinder/table_reader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// newest: the latest real date, then the largest size, then the lowest area number.
// largest: the largest size, then the latest real date, then the lowest area number.
// first_area: the lowest area number.
// A member without a real date or a numeric size ranks below every one with; the first in
// report order wins what is still tied.
enum class KeepRule { newest, largest, first_area };

// The rule of its option name: "newest", "largest" or "first-area"; nothing for another name.
std::optional<KeepRule> keep_rule_named(std::string_view name);

// The position among the group's members (record numbers in report order, at least one) of
// the member to keep.
std::size_t kept_member(const BoundTable& table, std::span<const std::uint32_t> members,
                        KeepRule keep_rule);
