#pragma once
// The copy of each dupe group that the exports suggest keeping.

#include "common/export_options.h"
#include "dupefinder/dupe_member.h"

#include <cstddef>
#include <span>

// The position among the group's members (in report order, at least one) of the member to keep.
std::size_t kept_member(std::span<const DupeMember> members, KeepRule keep_rule);
