#pragma once
// Deleting a file only as it was read: the delete of a listing whose records are in the table,
// checked against the stamp of what was read in one step with the delete, so that nothing
// written to the file since is lost with it.

#include "platform/files.h"

#include <cstdint>
#include <string>
#include <string_view>

enum class StampedDelete { deleted, kept_changed, failed };

// What became of a file that was to be deleted only as it was stamped.
struct StampedDeletion {
    StampedDelete outcome = StampedDelete::failed;
    // Where a file that is kept stands: under its own name, or under the name it was moved aside
    // to when another file took its own name meanwhile.
    std::string kept_name;
    int error_number = 0; // the errno of a failure
};

// Deletes the plain file of this DOS name only while it is the file of the stamp, unchanged
// (same device and inode, size, and modification and change times), and nobody holds it open
// for writing; such a file is kept.
StampedDeletion delete_file_as_stamped(std::string_view dos_name, const FileStamp& stamp);

// The same for the file at a path, under its name exactly as given; the name aside is in the
// file's own directory.
StampedDeletion delete_file_at_path_as_stamped(const std::string& path, const FileStamp& stamp);

// Puts the file of this device and inode back under the path when a delete of it, cut short at
// any moment, left it under a name aside in its directory; true when it did. A file whose name
// another file has taken meanwhile stays aside.
bool put_back_file_deleted_in_part(const std::string& path, std::uint64_t device,
                                   std::uint64_t inode);
