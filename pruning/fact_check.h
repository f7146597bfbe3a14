#pragma once
// Whether a file opened for the apply is still the file that the plan recorded: a regular
// file, the same device and inode, size and modification time.

#include "platform/path_files.h"
#include "pruning/prune_plan.h"

#include <string>

// Why the status differs from the facts, in a few words; empty when it does not.
std::string facts_problem(const FileStatus& status, const FileFacts& facts);

// Why a recorded file could not be opened, in a few words.
std::string opening_problem(int error_number);
