/*
 * Turns a path into values that can be compared: the node's kind, device and inode, and its
 * resolved directory and last part. identity_of_path and absolute_path both split the path with
 * directory_of and file_name_of and resolve only the directory part, so a path whose file does not
 * exist yet still gets a full place. names_same_place then compares two such identities, first by
 * node and then by place.
 */
#include "platform/path_identity.h"

#include "platform/files.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

NodeKind node_kind_of(unsigned mode)
{
    if (S_ISREG(mode))
        return NodeKind::regular_file;
    if (S_ISDIR(mode))
        return NodeKind::directory;
    if (S_ISLNK(mode))
        return NodeKind::symbolic_link;
    if (S_ISFIFO(mode))
        return NodeKind::fifo;
    if (S_ISSOCK(mode))
        return NodeKind::socket;
    // Character and block devices arrive here, as does any mode that matched no test above.
    return NodeKind::device;
}

namespace {
// The directory through every link, absolute; when it cannot be resolved (it is missing or
// may not be searched), its absolute path as spelled.
std::string resolved_directory(const std::string& directory)
{
    // Given a null buffer, realpath allocates the result with malloc, so it must be released with
    // free.
    std::unique_ptr<char, void (*)(void*)> resolved(realpath(directory.c_str(), nullptr),
                                                    std::free);
    if (resolved)
        return resolved.get();
    std::error_code error;
    std::filesystem::path normal = std::filesystem::absolute(directory, error).lexically_normal();
    // "/srv/out/.." is "/srv/", which is "/srv" as realpath gives it.
    return (normal.has_filename() ? normal : normal.parent_path()).string();
}
} // namespace

std::string directory_of(std::string_view path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    // "/etc" gives "/" and "a/b" gives "a"; without the first case "/etc" would give an empty
    // string.
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::string file_name_of(std::string_view path)
{
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

PathIdentity identity_of_path(std::string_view path, LastLink last_link)
{
    PathIdentity identity;
    std::string whole(path);
    struct stat status {};
    // For a link whose target is missing, stat fails and the kind stays none, while lstat reports
    // symbolic_link.
    int result = last_link == LastLink::followed ? stat(whole.c_str(), &status)
                                                 : lstat(whole.c_str(), &status);
    if (result == 0) {
        identity.kind = node_kind_of(status.st_mode);
        identity.device = status.st_dev;
        identity.inode = status.st_ino;
    }
    identity.directory = resolved_directory(directory_of(path));
    identity.name = file_name_of(path);
    return identity;
}

std::string absolute_path(std::string_view path)
{
    std::string directory = resolved_directory(directory_of(path));
    // The root already ends in a slash, so it is dropped here; "/etc" would otherwise become
    // "//etc".
    return (directory == "/" ? "" : directory) + "/" + file_name_of(path);
}

bool names_same_place(const PathIdentity& first, const PathIdentity& second, NameCase name_case)
{
    // Two hard links to one file match here. The kinds are tested because two missing paths both
    // have device 0 and inode 0 and would seem to be one file.
    if (first.kind != NodeKind::none && second.kind != NodeKind::none &&
        first.device == second.device && first.inode == second.inode)
        return true;
    if (first.directory != second.directory)
        return false;
    return name_case == NameCase::ignored
               ? upper_case_name(first.name) == upper_case_name(second.name)
               : first.name == second.name;
}

std::string this_program_path()
{
    std::vector<char> path(PATH_MAX + 1);
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        return {};
    return std::string(path.data(), static_cast<std::size_t>(length));
}
