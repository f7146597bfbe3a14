/*
 * Wraps the system's file calls so that a failure comes back as a value: an errno, an empty
 * optional or false. Both opens end in opened() and both status calls in status_from(), so an open
 * file and a path are described alike. make_directory_path calls itself for the missing
 * directories above, so a chain is made from the top down.
 */
#include "platform/path_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

FileStatus status_from(const struct stat& status)
{
    return {node_kind_of(status.st_mode), stamp_of(status),
            static_cast<unsigned>(status.st_mode & 07777), status.st_uid, status.st_gid};
}

OpenedFile opened(int descriptor)
{
    if (descriptor < 0)
        return {File(), errno};
    return {File(descriptor), 0};
}

} // namespace

OpenedFile open_file_itself(const std::string& path)
{
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    return opened(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

OpenedFile open_for_appending(const std::string& path)
{
    return opened(open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666));
}

std::optional<FileStatus> status_of_open_file(const File& file)
{
    struct stat status {};
    if (fstat(file.descriptor(), &status) != 0)
        return std::nullopt;
    return status_from(status);
}

std::optional<FileStatus> status_of_path(const std::string& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0)
        return std::nullopt;
    return status_from(status);
}

bool is_status_of_file(const std::optional<FileStatus>& status, std::uint64_t device,
                       std::uint64_t inode)
{
    return status && status->stamp.device == device && status->stamp.inode == inode;
}

bool path_holds_file(const std::string& path, std::uint64_t device, std::uint64_t inode)
{
    return is_status_of_file(status_of_path(path), device, inode);
}

std::optional<std::string> read_all_bytes(File& file)
{
    std::string bytes;
    char block[64 * 1024];
    for (;;) {
        IoResult read = read_bytes_at(file, bytes.size(), block, sizeof block);
        if (!read.ok()) {
            errno = read.error_number;
            return std::nullopt;
        }
        bytes.append(block, read.bytes);
        // A block that is not full ends the file: 150,000 bytes come as 65,536, 65,536 and 18,928.
        // A file of exactly 65,536 bytes takes a second read, of 0 bytes.
        if (read.bytes < sizeof block)
            return bytes;
    }
}

bool set_owner_and_permission_bits(File& file, const FileStatus& like)
{
    struct stat status {};
    if (fstat(file.descriptor(), &status) != 0)
        return false;
    bool owned_alike = status.st_uid == like.owner && status.st_gid == like.group;
    // The owner goes first because a change of owner can clear the set-user-id and set-group-id
    // bits, which fchmod then sets.
    if (!owned_alike && fchown(file.descriptor(), like.owner, like.group) != 0)
        return false;
    return fchmod(file.descriptor(), like.permission_bits) == 0;
}

int move_without_replacing(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL is how a file system without RENAME_NOREPLACE answers. link also fails with EEXIST on
    // a taken name, so the fallback replaces nothing either.
    if (errno != EINVAL)
        return errno;
    if (link(from.c_str(), to.c_str()) != 0)
        return errno;
    unlink(from.c_str());
    return 0;
}

int move_replacing(const std::string& from, const std::string& to)
{
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int link_without_replacing(const std::string& from, const std::string& to)
{
    return link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int remove_name(const std::string& path)
{
    return unlink(path.c_str()) == 0 ? 0 : errno;
}

int make_directory_path(const std::string& path)
{
    struct stat status {};
    // stat follows links, so a symbolic link to a directory counts as the directory.
    if (stat(path.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
    std::string parent = directory_of(path);
    if (parent != path && parent != "." && parent != "/")
        if (int error = make_directory_path(parent))
            return error;
    // EEXIST is no failure here: another program may have made the directory since the stat above.
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
        return errno;
    flush_directory_to_disk(parent);
    return 0;
}
