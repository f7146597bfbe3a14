/*
 * Turns a mismatch or an open error into the reason shown for it.
 */
#include "pruning/fact_check.h"

#include <cerrno>

// The first difference found is the one reported: identity comes before size and time, so a
// replaced file is called replaced even when its size differs too.
std::string facts_problem(const FileStatus& status, const FileFacts& facts)
{
    if (status.kind != NodeKind::regular_file)
        return "no longer a regular file";
    if (status.stamp.device != facts.device || status.stamp.inode != facts.inode)
        return "replaced by another file since the plan";
    if (status.stamp.size_bytes != facts.size)
        return "size changed since the plan";
    if (status.stamp.modified_nanoseconds != facts.mtime_ns)
        return "modified since the plan";
    return {};
}

std::string opening_problem(int error_number)
{
    if (error_number == ENOENT)
        return "gone since the plan";
    if (error_number == ELOOP)
        return "now a symbolic link";
    return file_error_text(error_number);
}
