/*
 * Names a finding class by indexing a table that must keep the order of the enumerators.
 */
#include "filebase/finding_class.h"

namespace {
constexpr std::array<std::string_view, finding_class_count> class_names = {
    "missing", "orphan", "size-mismatch", "ambiguous", "not-a-file", "unavailable"};
} // namespace

std::string_view finding_class_name(FindingClass finding_class)
{
    return class_names[static_cast<std::size_t>(finding_class)];
}
