#pragma once
// Files named by a path anywhere, for work in the file areas beside the working directory: a
// file opened as itself (never through a symbolic link) and its status, a file opened to add
// lines, names moved or linked without replacing another file, and directories made. Each
// failure gives its errno.

#include "platform/files.h"
#include "platform/path_identity.h"

#include <cstdint>
#include <optional>
#include <string>

// What stands at a path or in an open file: its kind, its stamp, its permission bits and its
// owner.
struct FileStatus {
    NodeKind kind = NodeKind::none;
    FileStamp stamp;
    unsigned permission_bits = 0; // st_mode & 07777
    unsigned owner = 0;           // user id
    unsigned group = 0;           // group id
};

// An open file, or the errno of the failure to open it.
struct OpenedFile {
    File file;
    int error_number = 0;
};

// Opens the file at the path to read, never through a symbolic link (ELOOP) and never waiting
// for a FIFO or a device.
OpenedFile open_file_itself(const std::string& path);

// Opens the regular file at the path to add to its end, created when it is missing; never
// through a symbolic link.
OpenedFile open_for_appending(const std::string& path);

std::optional<FileStatus> status_of_open_file(const File& file);

// The status of what stands at the path itself; nothing when nothing does (errno ENOENT) or
// it cannot be seen.
std::optional<FileStatus> status_of_path(const std::string& path);

// Whether the status is that of the file of this device and inode.
bool is_status_of_file(const std::optional<FileStatus>& status, std::uint64_t device,
                       std::uint64_t inode);
// Whether what stands at the path itself is the file of this device and inode.
bool path_holds_file(const std::string& path, std::uint64_t device, std::uint64_t inode);

// Every byte of the open file from its start, or nothing after a failed read.
std::optional<std::string> read_all_bytes(File& file);

// Gives the file the owner, group and permission bits of the status, the owner only where it
// differs; false when it cannot be done.
bool set_owner_and_permission_bits(File& file, const FileStatus& like);

// Gives a file a new name, never replacing a file of that name (EEXIST): in one step where the
// file system can, else by a second link and the old name's removal. The errno, or 0.
int move_without_replacing(const std::string& from, const std::string& to);

// Renames over what has the new name, in one step. The errno, or 0.
int move_replacing(const std::string& from, const std::string& to);

// A second name for the file, never replacing a file of that name. The errno, or 0.
int link_without_replacing(const std::string& from, const std::string& to);

// Removes the name of a file (not of a directory). The errno, or 0.
int remove_name(const std::string& path);

// Makes the directory and every missing one above it, each put on the disk in its parent. The
// errno of the first that cannot be made (ENOTDIR where something else stands), or 0.
int make_directory_path(const std::string& path);
