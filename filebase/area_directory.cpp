/*
 * Reads one directory into memory in a single pass, then answers name lookups from that list
 * instead of going back to the disk. The scan sorts its entries by upper-cased name, and the
 * lookups are binary searches that depend on that order, so a scan must not be reordered or added
 * to before it is searched. What the lookups return points into the scan's own entries and lasts
 * only as long as they do.
 */
#include "filebase/area_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

bool is_dot_or_dot_dot(std::string_view name)
{
    return name == "." || name == "..";
}

// Reads every entry of the open directory; an entry gone before its status was read is
// passed over.
int read_entries(DIR* directory, std::vector<DirectoryEntry>& entries)
{
    for (;;) {
        // readdir returns null both at the end and on failure, and leaves errno alone at the end,
        // so clearing it first makes a returned 0 mean that every entry was read.
        errno = 0;
        dirent* entry = readdir(directory);
        if (entry == nullptr)
            return errno;
        if (is_dot_or_dot_dot(entry->d_name))
            continue;
        struct stat status {};
        // The status is taken relative to the open directory, so a rename of its path meanwhile
        // does no harm; a symbolic link is described as itself, not as its target.
        if (fstatat(dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                continue;
            return errno;
        }
        entries.push_back({entry->d_name, upper_case_name(entry->d_name),
                           node_kind_of(status.st_mode), stamp_of(status)});
    }
}

// Orders entries and keys by upper-cased name, for finding a key's entries.
struct ByUpperName {
    bool operator()(const DirectoryEntry& entry, const std::string& key) const
    {
        return entry.upper_name < key;
    }
    bool operator()(const std::string& key, const DirectoryEntry& entry) const
    {
        return key < entry.upper_name;
    }
};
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
        // errno is saved before close can change it. The descriptor still has to be closed here
        // because only a successful fdopendir hands it to the stream, whose closedir then closes
        // it.
        scan.error_number = errno;
        close(descriptor);
        return scan;
    }
    scan.error_number = read_entries(directory.get(), scan.entries);
    if (scan.error_number != 0) {
        // A partial list is dropped, so that files that were not reached do not pass for absent
        // ones.
        scan.entries.clear();
        return scan;
    }
    std::sort(scan.entries.begin(), scan.entries.end(),
              [](const DirectoryEntry& left, const DirectoryEntry& right) {
                  // The second key gives names that differ only in case a fixed order, whatever
                  // order the disk returned: "A.TXT" comes before "a.txt".
                  return std::tie(left.upper_name, left.name) <
                         std::tie(right.upper_name, right.name);
              });
    return scan;
}

std::span<const DirectoryEntry> entries_named(const DirectoryScan& scan, const std::string& key)
{
    auto [first, last] =
        std::equal_range(scan.entries.begin(), scan.entries.end(), key, ByUpperName{});
    return {first, last};
}

const DirectoryEntry* regular_file_named(const DirectoryScan& scan, std::string_view name)
{
    std::span<const DirectoryEntry> named = entries_named(scan, upper_case_name(name));
    // With "README" and "Readme" on disk, "README" finds its exact entry, while "readme" matches
    // two entries and neither exactly, so it finds none.
    auto exact = std::find_if(named.begin(), named.end(),
                              [&](const DirectoryEntry& entry) { return entry.name == name; });
    const DirectoryEntry* found = nullptr;
    if (exact != named.end())
        found = &*exact;
    else if (named.size() == 1)
        found = &named.front();
    // The kind is tested only after the choice: a directory of the exact name gives null even if a
    // regular file differs from it only in case.
    return found != nullptr && found->kind == NodeKind::regular_file ? found : nullptr;
}

std::string_view entry_kind_text(NodeKind kind)
{
    switch (kind) {
    case NodeKind::none:
        return "nothing";
    case NodeKind::regular_file:
        return "a regular file";
    case NodeKind::directory:
        return "a directory";
    case NodeKind::symbolic_link:
        return "a symbolic link";
    case NodeKind::device:
        return "a device";
    case NodeKind::fifo:
        return "a FIFO";
    case NodeKind::socket:
        return "a socket";
    }
    return "a device";
}
