#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <memory>

namespace {

bool same_ignoring_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

bool is_plain_name(std::string_view name)
{
    return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos;
}

bool is_regular_file(const std::string& name)
{
    struct stat status {};
    return stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Calls visit with every plain file of the working directory, in directory order, until it
// returns false.
template <typename Visit> void for_each_plain_file(Visit visit)
{
    std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir("."), closedir);
    if (!directory)
        return;
    while (const dirent* entry = readdir(directory.get())) {
        std::string name = entry->d_name;
        if (is_plain_name(name) && is_regular_file(name) && !visit(name))
            return;
    }
}

// The name to open or create: the existing file of that DOS name, else the name as given.
std::string disk_name_for(std::string_view dos_name)
{
    return find_plain_file(dos_name).value_or(std::string(dos_name));
}

// Repeats a read or write step until size bytes have moved, the file ends, or it fails.
template <typename Step> IoResult move_all(std::size_t size, Step step)
{
    IoResult result;
    while (result.bytes < size) {
        ssize_t moved = step(result.bytes);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0) {
            result.error_number = errno;
            break;
        }
        if (moved == 0)
            break;
        result.bytes += static_cast<std::size_t>(moved);
    }
    return result;
}

} // namespace

std::optional<std::string> find_plain_file(std::string_view dos_name)
{
    if (!is_plain_name(dos_name))
        return std::nullopt;
    std::string exact(dos_name);
    if (is_regular_file(exact))
        return exact;
    std::optional<std::string> match;
    int matches = 0;
    for_each_plain_file([&](const std::string& name) {
        if (same_ignoring_case(name, dos_name)) {
            match = name;
            ++matches;
        }
        return matches < 2;
    });
    if (matches != 1)
        return std::nullopt;
    return match;
}

std::vector<std::string> list_plain_files()
{
    std::vector<std::string> names;
    for_each_plain_file([&](const std::string& name) {
        names.push_back(name);
        return true;
    });
    return names;
}

std::string upper_case_name(std::string_view name)
{
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::optional<std::uint64_t> file_size(std::string_view dos_name)
{
    std::optional<std::string> name = find_plain_file(dos_name);
    struct stat status {};
    if (!name || stat(name->c_str(), &status) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

std::optional<std::uint8_t> read_attributes(std::string_view dos_name)
{
    std::optional<std::string> name = find_plain_file(dos_name);
    struct stat status {};
    if (!name || stat(name->c_str(), &status) != 0)
        return std::nullopt;
    return (status.st_mode & S_IWUSR) ? 0 : read_only_attribute;
}

bool set_attributes(std::string_view dos_name, std::uint8_t attributes)
{
    std::optional<std::string> name = find_plain_file(dos_name);
    struct stat status {};
    if (!name || stat(name->c_str(), &status) != 0)
        return false;
    mode_t mode = status.st_mode & 07777;
    if (attributes & read_only_attribute)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    return chmod(name->c_str(), mode) == 0;
}

bool rename_file(std::string_view from_dos_name, std::string_view to_dos_name)
{
    std::optional<std::string> from = find_plain_file(from_dos_name);
    if (!from || !is_plain_name(to_dos_name) || find_plain_file(to_dos_name))
        return false;
    return rename(from->c_str(), std::string(to_dos_name).c_str()) == 0;
}

bool delete_file(std::string_view dos_name)
{
    std::optional<std::string> name = find_plain_file(dos_name);
    return name && unlink(name->c_str()) == 0;
}

std::uint64_t free_space_bytes()
{
    struct statvfs status {};
    if (statvfs(".", &status) != 0)
        return 0;
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

bool is_disk_full_error(int error_number)
{
    return error_number == ENOSPC || error_number == EDQUOT || error_number == EFBIG;
}

File::File(File&& other) noexcept : descriptor_(other.descriptor_)
{
    other.descriptor_ = -1;
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        close();
        descriptor_ = other.descriptor_;
        other.descriptor_ = -1;
    }
    return *this;
}

File::~File()
{
    close();
}

void File::close()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
}

std::optional<File> open_for_reading(std::string_view dos_name)
{
    std::optional<std::string> name = find_plain_file(dos_name);
    if (!name)
        return std::nullopt;
    int descriptor = open(name->c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    return File(descriptor);
}

std::optional<File> create_file(std::string_view dos_name)
{
    if (!is_plain_name(dos_name))
        return std::nullopt;
    std::string name = disk_name_for(dos_name);
    unlink(name.c_str());
    int descriptor =
        open(std::string(dos_name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return std::nullopt;
    return File(descriptor);
}

IoResult read_bytes(File& file, void* buffer, std::size_t size)
{
    auto* bytes = static_cast<char*>(buffer);
    return move_all(
        size, [&](std::size_t done) { return read(file.descriptor(), bytes + done, size - done); });
}

IoResult write_bytes(File& file, const void* bytes, std::size_t size)
{
    const auto* data = static_cast<const char*>(bytes);
    return move_all(
        size, [&](std::size_t done) { return write(file.descriptor(), data + done, size - done); });
}

IoResult write_bytes_at(File& file, std::uint64_t offset, const void* bytes, std::size_t size)
{
    const auto* data = static_cast<const char*>(bytes);
    return move_all(size, [&](std::size_t done) {
        return pwrite(file.descriptor(), data + done, size - done,
                      static_cast<off_t>(offset + done));
    });
}

std::optional<std::uint64_t> file_length(const File& file)
{
    struct stat status {};
    if (fstat(file.descriptor(), &status) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

bool truncate_file(File& file, std::uint64_t size)
{
    return ftruncate(file.descriptor(), static_cast<off_t>(size)) == 0;
}

bool flush_to_disk(File& file)
{
    return fsync(file.descriptor()) == 0;
}

void report_oversized_writes_as_errors()
{
    signal(SIGXFSZ, SIG_IGN);
}
