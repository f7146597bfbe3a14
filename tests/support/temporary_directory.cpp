/*
 * Makes a uniquely named directory the process's working directory for an object's lifetime, so
 * that the file helpers can take bare names. The working directory belongs to the whole process:
 * objects that overlap must end in reverse order, or a later one returns to a directory already
 * removed.
 */
#include "tests/support/temporary_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

TemporaryDirectory::TemporaryDirectory()
{
    // mkdtemp writes the chosen name over the six X's, so the pattern must be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "pruneway-test-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary directory");
    path_ = pattern;
    previous_directory_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
}

TemporaryDirectory::~TemporaryDirectory()
{
    std::error_code ignored;
    std::filesystem::current_path(previous_directory_, ignored);
    // A test may have taken permissions away; the owner gets them back first, since a directory
    // that refuses writing cannot be emptied.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void write_file(std::string_view name, std::string_view bytes)
{
    std::ofstream file(std::filesystem::path(name), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void append_to_file(std::string_view name, std::string_view bytes)
{
    std::ofstream file(std::filesystem::path(name), std::ios::binary | std::ios::app);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(std::string_view name)
{
    std::ifstream file(std::filesystem::path(name), std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool file_exists(std::string_view name)
{
    struct stat status {};
    return stat(std::string(name).c_str(), &status) == 0;
}

std::vector<std::string> names_in(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no set order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

unsigned permission_bits(std::string_view name)
{
    struct stat status {};
    if (stat(std::string(name).c_str(), &status) != 0)
        return 0;
    // A failed stat also gives 0, the same as mode 0000.
    return status.st_mode & 07777;
}
