#include "platform/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <vector>

namespace {
// A temporary file's name: the file's own name, this separator and six characters.
constexpr std::string_view temporary_separator = "-";
constexpr std::size_t temporary_suffix_characters = 6;

// True for the name of a temporary file of the file named file_name.
bool is_temporary_name_of(std::string_view name, std::string_view file_name)
{
    if (name.size() !=
            file_name.size() + temporary_separator.size() + temporary_suffix_characters ||
        !name.starts_with(file_name) ||
        name.substr(file_name.size(), temporary_separator.size()) != temporary_separator)
        return false;
    std::string_view suffix = name.substr(name.size() - temporary_suffix_characters);
    return std::all_of(suffix.begin(), suffix.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

bool is_regular_file_itself(const std::string& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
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

std::string directory_of(std::string_view path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::string file_name_of(std::string_view path)
{
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

WholeFile create_whole_file(std::string_view path)
{
    WholeFile whole;
    whole.path = path;
    std::optional<NamedFile> file =
        create_uniquely_named_file(whole.path + std::string(temporary_separator));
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
    unlink(std::string(path).c_str()); // a directory of that name stays
    std::string file_name = file_name_of(path);
    std::vector<std::string> temporaries;
    std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir(directory_of(path).c_str()), closedir);
    if (!directory)
        return;
    while (const dirent* entry = readdir(directory.get()))
        if (is_temporary_name_of(entry->d_name, file_name))
            temporaries.push_back(beside(path, entry->d_name));
    for (const std::string& temporary : temporaries)
        if (is_regular_file_itself(temporary))
            unlink(temporary.c_str());
}
