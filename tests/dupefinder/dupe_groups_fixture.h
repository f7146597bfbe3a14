#pragma once
// Tables bound for the tests of the exports, and their groups given as record numbers.

#include "dupefinder/dupe_groups.h"
#include "dupefinder/table_reader.h"
#include "tests/dupefinder/table_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes the records as BBS_DIRS.DBF into the working directory and binds it.
BoundTable bound_table_of(const std::vector<TestRecord>& records);

// The groups in report order, each the record numbers of its members.
DupeGroups groups_of(const std::vector<std::vector<std::uint32_t>>& members_of_groups);

// A member of the one name ALPHA with the three values that the keep rules look at.
TestRecord member_of(std::string dno, std::string size, std::string filedate);

// The small table of the exports' tests. ALPHA in areas 1 and 12, the second without a real
// date; BETA in areas 1 and 12, the first without a numeric size. Its groups are records 0
// and 1, then 2 and 3; the newest rule keeps 0 and 2.
std::vector<TestRecord> two_groups_in_two_areas();
