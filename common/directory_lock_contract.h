#pragma once
// One run per listing directory: both programs lock the same file before they create or
// delete anything, and say the same when they cannot.

#include "platform/directory_lock.h"

#include <string>
#include <string_view>

// Passed over by the names mode, as every name that begins with BBS_; it may stay after a run.
constexpr std::string_view lock_file_name = "BBS_DIRS.LCK";

// The one line that a run which may not go on says: that another run holds the directory,
// or why it cannot be locked. Empty while the lock is held.
std::string lock_refusal_line(const DirectoryLock& lock);
