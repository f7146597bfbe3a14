#pragma once
// The classes of what the check against the disk finds, declared once with their names.

#include <array>
#include <cstddef>
#include <string_view>

enum class FindingClass {
    missing,       // listed, not in the area's directory
    orphan,        // a regular file in the directory that no record of its areas lists
    size_mismatch, // the listed size is a number and not the file's size
    ambiguous,     // names on disk that differ only by letter case match one record
    not_a_file,    // the record's name is something other than a regular file
    unavailable,   // the area's directory cannot be read
};

constexpr std::size_t finding_class_count = 6;

// Every class in the order the exports list them.
constexpr std::array<FindingClass, finding_class_count> finding_classes = {
    FindingClass::missing,   FindingClass::orphan,     FindingClass::size_mismatch,
    FindingClass::ambiguous, FindingClass::not_a_file, FindingClass::unavailable};

// The class's name in the exports, such as "size-mismatch".
std::string_view finding_class_name(FindingClass finding_class);
