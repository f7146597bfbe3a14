#pragma once
// pruneway --undo-plan: what the applies of a journal did, put back in the listing directory
// they were made in, under its lock: every listing as it was, by its original kept in the
// holding directory, and every copy moved there back in its place, with its name, bytes, mode
// and times. A listing changed since the apply wrote it, and a copy whose place is taken
// again, stay where they are, with a line that says so. Copies that an apply deleted cannot
// come back; their listings do.

#include <string>

// The exit status: 0 everything put back, 1 an error, 2 a journal of another directory, 3 some
// things left.
int undo_prune_journal(const std::string& journal_path);
