#include "platform/stamped_delete.h"

#include "platform/path_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string_view>

// Why no write can slip in between the check and the delete. The file is moved aside to a name
// of this program's own before the last check, so that from then on no writer reaches it by its
// name: a board's upload opens the listing anew and finds none, or makes a new one. A writer that
// opened it before still writes into this same file, so the check looks at the file itself, and
// under a read lease: the system grants one only while nobody holds the file open for writing,
// and anyone who opens it for writing while it is held breaks it, which the check sees. So an
// unbroken lease and the size and modification time as read mean that nothing has been written
// since the read, and nobody can write before the name aside is gone. Only an open already under
// way in the system since before the move, and not yet at the file when the check is made, could
// still reach it. Where the system grants no lease (a network file system, another user's file),
// the check still sees every byte written by then. The move sets the change time, so that time is
// compared before the move, the rest after it.

namespace {

StampedDeletion failure(int error_number)
{
    return {StampedDelete::failed, {}, error_number};
}

// How the names aside begin.
constexpr std::string_view aside_name_start = ".pruneway-deleting-";

std::string in_directory_of(const std::string& name, const std::string& other_name)
{
    return name.find('/') == std::string::npos ? other_name : directory_of(name) + "/" + other_name;
}

// A name beside the file for a file that is being deleted: hidden, this program's and this
// process's, and new for each delete.
std::string name_aside(const std::string& name)
{
    static int deletes = 0;
    return in_directory_of(name, std::string(aside_name_start) + std::to_string(getpid()) + "-" +
                                     std::to_string(++deletes));
}

// A file moved aside that is kept goes back under its name, or stays where it is when another
// file has taken that name meanwhile.
StampedDeletion keep(const std::string& aside, const std::string& name)
{
    if (move_without_replacing(aside, name) == 0)
        return {StampedDelete::kept_changed, name, 0};
    return {StampedDelete::kept_changed, aside, 0};
}

std::optional<File> open_to_check(const std::string& name)
{
    int descriptor = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    return File(descriptor);
}

enum class Writers { shut_out, present, not_known };

// Takes a read lease on the open file. A break of it is told by SIGURG, which is ignored (the
// default SIGIO would end the program): the check notices a break by asking.
Writers shut_out_writers(const File& file)
{
    fcntl(file.descriptor(), F_SETSIG, SIGURG);
    if (fcntl(file.descriptor(), F_SETLEASE, F_RDLCK) == 0)
        return Writers::shut_out;
    return errno == EAGAIN ? Writers::present : Writers::not_known;
}

// After the move: the name aside is this file, its bytes are as they were read, and no writer
// has come while the lease was held.
bool unchanged_aside(const File& file, const std::string& aside, const FileStamp& stamp,
                     Writers writers)
{
    struct stat named {};
    std::optional<FileStamp> now = file_stamp(file);
    bool still_leased =
        writers != Writers::shut_out || fcntl(file.descriptor(), F_GETLEASE) == F_RDLCK;
    return stat(aside.c_str(), &named) == 0 && named.st_dev == stamp.device &&
           named.st_ino == stamp.inode && now && now->same_contents(stamp) && still_leased;
}

// Deletes the file of this name as delete_file_as_stamped does.
StampedDeletion delete_named_file_as_stamped(const std::string& name, const FileStamp& stamp)
{
    std::optional<File> file = open_to_check(name);
    if (!file)
        return failure(errno);
    Writers writers = shut_out_writers(*file);
    std::optional<FileStamp> opened = file_stamp(*file);
    if (!opened)
        return failure(last_file_error());
    if (*opened != stamp || writers == Writers::present)
        return {StampedDelete::kept_changed, name, 0};
    std::string aside = name_aside(name);
    if (int error = move_without_replacing(name, aside))
        return failure(error);
    if (!unchanged_aside(*file, aside, stamp, writers))
        return keep(aside, name);
    if (unlink(aside.c_str()) != 0) {
        int error = errno;
        move_without_replacing(aside, name);
        return failure(error);
    }
    return {StampedDelete::deleted, {}, 0};
}
} // namespace

StampedDeletion delete_file_as_stamped(std::string_view dos_name, const FileStamp& stamp)
{
    std::optional<std::string> name = find_plain_file(dos_name);
    if (!name)
        return failure(last_file_error());
    return delete_named_file_as_stamped(*name, stamp);
}

StampedDeletion delete_file_at_path_as_stamped(const std::string& path, const FileStamp& stamp)
{
    return delete_named_file_as_stamped(path, stamp);
}

bool put_back_file_deleted_in_part(const std::string& path, std::uint64_t device,
                                   std::uint64_t inode)
{
    DIR* entries = opendir(directory_of(path).c_str());
    if (!entries)
        return false;
    bool put_back = false;
    while (dirent* entry = readdir(entries)) {
        std::string aside = in_directory_of(path, entry->d_name);
        if (std::string_view(entry->d_name).starts_with(aside_name_start) &&
            path_holds_file(aside, device, inode)) {
            put_back = move_without_replacing(aside, path) == 0;
            break;
        }
    }
    closedir(entries);
    return put_back;
}
