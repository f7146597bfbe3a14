#pragma once
// What stands at a path and which file it is, however the path is spelled: the node itself
// (never followed when it is a symbolic link) by device and inode, and the path's directory
// resolved through every link, so that two spellings of one place compare equal.

#include <cstdint>
#include <string>
#include <string_view>

enum class NodeKind { none, regular_file, directory, symbolic_link, device, fifo, socket };

// The kind of a node from the file type bits of its mode (st_mode).
NodeKind node_kind_of(unsigned mode);

enum class LastLink { kept, followed };

// Owned by the check that asked for it; a stamp of the moment it was taken.
struct PathIdentity {
    NodeKind kind = NodeKind::none; // none when nothing stands at the path or it cannot be seen
    std::uint64_t device = 0;       // with the inode, only for a kind other than none
    std::uint64_t inode = 0;
    std::string directory; // resolved and absolute; as spelled when it cannot be resolved
    std::string name;      // the path's last part
};

// The identity of what the path names; with LastLink::followed, of the file that a symbolic
// link at the path leads to.
PathIdentity identity_of_path(std::string_view path, LastLink last_link = LastLink::kept);

// The directory part of a path ("." when it has none) and its last part.
std::string directory_of(std::string_view path);
std::string file_name_of(std::string_view path);

// The path made absolute, its directory resolved as identity_of_path resolves it; its last part
// as it is.
std::string absolute_path(std::string_view path);

// Whether two names that differ only in case name one file: DOS names do.
enum class NameCase { significant, ignored };

// True when both name one existing file, or the same name in one directory.
bool names_same_place(const PathIdentity& first, const PathIdentity& second, NameCase name_case);

// The absolute path of this program's own file; empty when the system cannot say.
std::string this_program_path();
