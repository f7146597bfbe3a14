#pragma once
// Descriptors that a program hands down to its child program, each named by a variable of the
// child's environment (as socket activation names its descriptors).

#include <optional>

// The descriptor that the variable names: a number of 3 or more; nothing when the variable is
// unset or holds no such number.
std::optional<int> inherited_descriptor(const char* variable);
