#include "filebase/area_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <tuple>

namespace {
struct DirectoryCloser {
    void operator()(DIR* directory) const
    {
        closedir(directory);
    }
};

EntryKind kind_of(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::regular_file;
    if (S_ISDIR(mode))
        return EntryKind::directory;
    if (S_ISLNK(mode))
        return EntryKind::symbolic_link;
    if (S_ISFIFO(mode))
        return EntryKind::fifo;
    if (S_ISSOCK(mode))
        return EntryKind::socket;
    return EntryKind::device;
}

FileStamp stamp_of_entry(const struct stat& status)
{
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::uint64_t>(status.st_size),
            std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec,
            std::int64_t{status.st_ctim.tv_sec} * 1'000'000'000 + status.st_ctim.tv_nsec};
}

bool is_dot_or_dot_dot(std::string_view name)
{
    return name == "." || name == "..";
}

// Reads every entry of the open directory; an entry gone before its status was read is
// passed over.
int read_entries(DIR* directory, std::vector<DirectoryEntry>& entries)
{
    for (;;) {
        errno = 0;
        dirent* entry = readdir(directory);
        if (entry == nullptr)
            return errno;
        if (is_dot_or_dot_dot(entry->d_name))
            continue;
        struct stat status {};
        if (fstatat(dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                continue;
            return errno;
        }
        entries.push_back({entry->d_name, upper_case_name(entry->d_name), kind_of(status.st_mode),
                           stamp_of_entry(status)});
    }
}
} // namespace

DirectoryScan scan_directory(const std::string& path)
{
    DirectoryScan scan;
    int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        scan.error_number = errno;
        return scan;
    }
    std::unique_ptr<DIR, DirectoryCloser> directory(fdopendir(descriptor));
    if (!directory) {
        scan.error_number = errno;
        close(descriptor);
        return scan;
    }
    scan.error_number = read_entries(directory.get(), scan.entries);
    if (scan.error_number != 0) {
        scan.entries.clear();
        return scan;
    }
    std::sort(scan.entries.begin(), scan.entries.end(),
              [](const DirectoryEntry& left, const DirectoryEntry& right) {
                  return std::tie(left.upper_name, left.name) <
                         std::tie(right.upper_name, right.name);
              });
    return scan;
}

std::string_view entry_kind_text(EntryKind kind)
{
    constexpr std::array<std::string_view, 6> kind_texts = {
        "a regular file", "a directory", "a device", "a symbolic link", "a FIFO", "a socket"};
    return kind_texts[static_cast<std::size_t>(kind)];
}
