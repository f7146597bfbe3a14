#include "platform/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <memory>
#include <vector>

namespace {
// A temporary file's name: this lead, the file's name (cut short where need be), this marker
// and six letters or digits.
constexpr std::string_view temporary_lead = ".";
constexpr std::string_view temporary_marker = ".pairscan-";
constexpr std::size_t temporary_suffix_characters = 6;
constexpr std::size_t temporary_name_overhead =
    temporary_lead.size() + temporary_marker.size() + temporary_suffix_characters;

// The longest name that the directory takes, in bytes.
std::size_t longest_name_bytes(const std::string& directory)
{
    long longest = pathconf(directory.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

// What the temporary names of the file of this name in this directory hold before their six
// characters. A name cut short ends before a UTF-8 character, never inside one.
std::string temporary_prefix(std::string_view file_name, const std::string& directory)
{
    std::size_t longest = longest_name_bytes(directory);
    std::size_t kept =
        std::min(file_name.size(), longest - std::min(longest, temporary_name_overhead));
    if (kept < file_name.size())
        while (kept > 0 && (static_cast<unsigned char>(file_name[kept]) & 0xC0) == 0x80)
            --kept;
    return std::string(temporary_lead) + std::string(file_name.substr(0, kept)) +
           std::string(temporary_marker);
}

// True for a name of exactly the form of the temporary names that begin with the prefix.
bool is_temporary_name(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + temporary_suffix_characters || !name.starts_with(prefix))
        return false;
    std::string_view suffix = name.substr(prefix.size());
    return std::all_of(suffix.begin(), suffix.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

bool is_regular_file_itself(const std::string& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// True for a regular file, not reached through a link, that belongs to this program's user.
bool is_own_regular_file(const std::string& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           status.st_uid == geteuid();
}

// Why what stands at the path may not be replaced: it is a directory (EISDIR) or no regular
// file (EEXIST); 0 when the path is free or names a regular file.
int replacing_error(const std::string& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode))
        return 0;
    return S_ISDIR(status.st_mode) ? EISDIR : EEXIST;
}

// The path of a name in the directory of a path.
std::string beside(std::string_view path, std::string_view name)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos
               ? std::string(name)
               : std::string(path.substr(0, slash + 1)) + std::string(name);
}
} // namespace

WholeFile create_whole_file(std::string_view path)
{
    WholeFile whole;
    whole.path = path;
    std::optional<NamedFile> file = create_uniquely_named_file(
        beside(path, temporary_prefix(file_name_of(path), directory_of(path))));
    if (!file) {
        whole.error_number = last_file_error();
        return whole;
    }
    whole.file = std::move(file->file);
    whole.temporary_path = std::move(file->name);
    return whole;
}

bool write_to_whole_file(WholeFile& file, std::string_view bytes)
{
    if (file.error_number != 0)
        return false;
    IoResult written = write_bytes(file.file, bytes.data(), bytes.size());
    file.written_bytes += written.bytes;
    file.error_number = written.error_number;
    return file.error_number == 0;
}

bool put_whole_file_in_place(WholeFile& file)
{
    if (file.error_number == 0 && !flush_to_disk(file.file))
        file.error_number = last_file_error();
    file.file.close();
    if (file.error_number == 0)
        file.error_number = replacing_error(file.path);
    if (file.error_number == 0 && rename(file.temporary_path.c_str(), file.path.c_str()) != 0)
        file.error_number = errno;
    if (file.error_number != 0) {
        if (!file.temporary_path.empty())
            unlink(file.temporary_path.c_str());
        return false;
    }
    flush_directory_to_disk(directory_of(file.path));
    return true;
}

void remove_file_and_its_temporaries(std::string_view path)
{
    std::string whole(path);
    if (is_regular_file_itself(whole))
        unlink(whole.c_str());
    remove_temporaries_of(path);
}

void remove_temporaries_of(std::string_view path)
{
    std::string directory_path = directory_of(path);
    std::string prefix = temporary_prefix(file_name_of(path), directory_path);
    std::vector<std::string> temporaries;
    std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir(directory_path.c_str()), closedir);
    if (!directory)
        return;
    while (const dirent* entry = readdir(directory.get()))
        if (is_temporary_name(entry->d_name, prefix))
            temporaries.push_back(beside(path, entry->d_name));
    for (const std::string& temporary : temporaries)
        if (is_own_regular_file(temporary))
            unlink(temporary.c_str());
}
