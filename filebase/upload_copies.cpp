#include "filebase/upload_copies.h"

#include "filebase/area_directory.h"
#include "filebase/area_lookup.h"
#include "filebase/content_hash.h"
#include "platform/path_identity.h"

#include <sys/stat.h>

#include <optional>

namespace {
constexpr std::size_t reading_buffer_bytes = 512 * 1024;

// One directory of the map as it was read.
struct ReadDirectory {
    const CheckedDirectory& directory;
    DirectoryScan scan;
};

// A file of a directory that has an upload's size.
struct Candidate {
    std::string path;
    const DirectoryEntry& entry;
    std::uint32_t area;
};

// The upload as it stood before it was read, and its contents once read.
struct Upload {
    const std::string& path;
    FileStamp stamp;
    std::optional<ContentHash> first_part{};
    std::optional<ContentHash> whole{};
};

// The upload's stamp, when it is a regular file reached without a link; else the problem.
std::optional<FileStamp> upload_stamp(const std::string& path, std::string& problem)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
        problem = file_error_text(errno);
        return std::nullopt;
    }
    NodeKind kind = node_kind_of(status.st_mode);
    if (kind != NodeKind::regular_file) {
        problem = std::string(entry_kind_text(kind)) + ", not a regular file";
        return std::nullopt;
    }
    return stamp_of(status);
}

// The regular files of the directories that have the upload's size and are not the upload.
std::vector<Candidate> files_of_its_size(const Upload& upload,
                                         const std::vector<ReadDirectory>& directories)
{
    std::vector<Candidate> candidates;
    for (const ReadDirectory& read : directories)
        for (const DirectoryEntry& entry : read.scan.entries)
            if (entry.kind == NodeKind::regular_file &&
                entry.stamp.size_bytes == upload.stamp.size_bytes &&
                !entry.stamp.same_file(upload.stamp))
                candidates.push_back(
                    {read.directory.path + "/" + entry.name, entry, read.directory.areas.front()});
    return candidates;
}

// The hash of the upload's first part or whole, read once; nothing, with the problem, when
// it cannot be read.
const std::optional<ContentHash>& upload_content(Upload& upload, ReadExtent extent,
                                                 std::vector<char>& buffer, std::string& problem)
{
    std::optional<ContentHash>& kept =
        extent == ReadExtent::first_part ? upload.first_part : upload.whole;
    if (!kept && problem.empty()) {
        ContentReading reading = read_content(upload.path, upload.stamp, extent, buffer, {});
        kept = reading.hash;
        problem = reading.problem;
    }
    return kept;
}

// Whether the candidate holds the upload's bytes, its first part compared before its whole;
// nothing when the candidate cannot be read, and then the notices say why.
bool holds_upload(Upload& upload, const Candidate& candidate, std::vector<char>& buffer,
                  std::string& problem, std::vector<std::string>& notices)
{
    for (ReadExtent extent : {ReadExtent::first_part, ReadExtent::whole_file}) {
        if (extent == ReadExtent::whole_file && upload.stamp.size_bytes <= first_part_bytes)
            break;
        const std::optional<ContentHash>& ours = upload_content(upload, extent, buffer, problem);
        if (!ours)
            return false;
        ContentReading theirs =
            read_content(candidate.path, candidate.entry.stamp, extent, buffer, {});
        if (!theirs.hash)
            notices.push_back(candidate.path + ": " + theirs.problem);
        if (theirs.hash != ours)
            return false;
    }
    return true;
}

// The copies of the upload in the directories read.
UploadCopies copies_of(const std::string& path, const std::vector<ReadDirectory>& directories,
                       std::vector<char>& buffer, std::vector<std::string>& notices)
{
    UploadCopies found;
    std::optional<FileStamp> stamp = upload_stamp(path, found.problem);
    if (!stamp || stamp->size_bytes == 0)
        return found;
    Upload upload{path, *stamp};
    for (const Candidate& candidate : files_of_its_size(upload, directories)) {
        if (holds_upload(upload, candidate, buffer, found.problem, notices))
            found.copies.push_back({candidate.path, candidate.area});
        if (!found.problem.empty())
            return {{}, found.problem};
    }
    return found;
}

// Each directory of the map read once; those that cannot be read are named in the notices.
std::vector<ReadDirectory> read_directories(const std::vector<CheckedDirectory>& directories,
                                            std::vector<std::string>& notices)
{
    std::vector<ReadDirectory> read;
    for (const CheckedDirectory& directory : directories) {
        DirectoryScan scan = scan_directory(directory.path);
        if (scan.error_number != 0)
            notices.push_back(directory.path + ": " + file_error_text(scan.error_number) +
                              "; its files are not checked");
        else
            read.push_back({directory, std::move(scan)});
    }
    return read;
}
} // namespace

UploadCopySearch find_upload_copies(const AreaMap& map, std::span<const std::string> upload_paths)
{
    UploadCopySearch search;
    std::vector<std::uint32_t> directory_of_area;
    std::vector<CheckedDirectory> directories = directories_of_map(map, directory_of_area);
    std::vector<ReadDirectory> read = read_directories(directories, search.notices);
    std::vector<char> buffer(reading_buffer_bytes);
    for (const std::string& path : upload_paths)
        search.uploads.push_back(copies_of(path, read, buffer, search.notices));
    return search;
}
