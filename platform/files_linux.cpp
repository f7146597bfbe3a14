/*
 * Finds, opens, renames, deletes, reads, writes and stamps files on Linux for callers that name
 * them the DOS way, without regard to case. A DOS name is first turned into the name on disk by
 * find_plain_file_in, and the system call then works on that name. Open files travel as File
 * objects, which own their descriptor, and reads and writes of a File loop in move_all until the
 * whole size has moved. Failures that go through failed() leave their errno in last_error, one per
 * thread; the read and write loops hand theirs back in the result instead.
 */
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
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The errno of the last failed operation of this thread, for last_file_error().
thread_local int last_error = 0;

// Notes the errno of a failure; false, for the caller to pass on.
bool failed(int error_number)
{
    last_error = error_number;
    return false;
}

// The sizes are compared first because std::equal is given no end for b. The casts matter since
// toupper is undefined for negative char values.
bool same_ignoring_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// Refusing a leading dot also refuses "." and "..", and refusing a slash keeps a DOS name inside
// the directory being searched.
bool is_plain_name(std::string_view name)
{
    return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos;
}

bool is_regular_file(const std::string& name)
{
    // stat follows symbolic links, so a link to a regular file counts as a plain file; a dangling
    // link or a failed stat does not.
    struct stat status {};
    return stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The path of a name in a directory: the name alone in the working directory.
std::string path_in(const std::string& directory, std::string_view name)
{
    if (directory == ".")
        return std::string(name);
    // The check for a trailing slash makes "/" and "x" give "/x" rather than "//x".
    return directory + (directory.ends_with('/') ? "" : "/") + std::string(name);
}

// Calls visit with every plain file of the directory, in directory order, until it returns
// false.
template <typename Visit> void for_each_plain_file(const std::string& directory_path, Visit visit)
{
    // The unique_ptr closes the directory on the early return too. A directory that cannot be
    // opened looks like an empty one, and no error is noted.
    std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir(directory_path.c_str()), closedir);
    if (!directory)
        return;
    while (const dirent* entry = readdir(directory.get())) {
        std::string name = entry->d_name;
        if (is_plain_name(name) && is_regular_file(path_in(directory_path, name)) && !visit(name))
            return;
    }
}

// The path of the plain file of this DOS name in the directory: an exact match first, else the
// one file whose name matches ignoring case.
std::optional<std::string> find_plain_file_in(const std::string& directory,
                                              std::string_view dos_name)
{
    if (!is_plain_name(dos_name)) {
        failed(ENOENT);
        return std::nullopt;
    }
    std::string exact = path_in(directory, dos_name);
    // An exact match needs no scan, and it keeps a file reachable when others differ from it only
    // in case.
    if (is_regular_file(exact))
        return exact;
    std::optional<std::string> match;
    int matches = 0;
    for_each_plain_file(directory, [&](const std::string& name) {
        if (same_ignoring_case(name, dos_name)) {
            match = path_in(directory, name);
            ++matches;
        }
        // Two matches already make the name ambiguous, so the scan stops there. With data.txt and
        // Data.txt on disk, DATA.TXT finds nothing and gives ENOENT, while data.txt was found
        // exactly above.
        return matches < 2;
    });
    if (matches != 1) {
        failed(ENOENT);
        return std::nullopt;
    }
    return match;
}

std::optional<File> open_found_for_reading(const std::optional<std::string>& path)
{
    // The lookup that produced the empty path has already noted its error, so it is passed on
    // untouched.
    if (!path)
        return std::nullopt;
    int descriptor = open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        failed(errno);
        return std::nullopt;
    }
    return File(descriptor);
}

// The name to open or create: the existing file of that DOS name, else the name as given.
std::string disk_name_for(std::string_view dos_name)
{
    return find_plain_file(dos_name).value_or(std::string(dos_name));
}

// A plain file's name on disk and its status.
struct PlainFileStatus {
    std::string name;
    struct stat status;
};

enum class Links { followed, not_followed };

std::optional<PlainFileStatus> plain_file_status(std::string_view dos_name, Links links)
{
    std::optional<std::string> name = find_plain_file(dos_name);
    struct stat status {};
    if (!name)
        return std::nullopt;
    // The lookup accepts links to regular files, so only lstat can tell such a link from the file
    // itself; stat describes the target.
    int result =
        links == Links::followed ? stat(name->c_str(), &status) : lstat(name->c_str(), &status);
    if (result != 0) {
        failed(errno);
        return std::nullopt;
    }
    return PlainFileStatus{std::move(*name), status};
}

// The plain file of this DOS name itself, never a symbolic link to it.
std::optional<PlainFileStatus> unlinked_plain_file(std::string_view dos_name)
{
    std::optional<PlainFileStatus> file = plain_file_status(dos_name, Links::not_followed);
    if (file && S_ISLNK(file->status.st_mode)) {
        failed(ELOOP);
        return std::nullopt;
    }
    return file;
}

std::int64_t nanoseconds_of(const struct timespec& time)
{
    // Widening to 64 bits comes before the multiplication: 2 s and 5 ns give 2000000005.
    return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

} // namespace

// Device and inode tell which file it is; size and times tell whether it changed. The change time
// also moves when a program sets the modification time back.
FileStamp stamp_of(const struct stat& status)
{
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::uint64_t>(status.st_size), nanoseconds_of(status.st_mtim),
            nanoseconds_of(status.st_ctim)};
}

namespace {

// Repeats a read or write step until size bytes have moved, the file ends, or it fails.
template <typename Step> IoResult move_all(std::size_t size, Step step)
{
    // A call may move less than asked: for size 10, a step that moves 4 is called again with 4
    // done and asks for the other 6. Bytes moved before a failure stay counted, and an end of file
    // leaves fewer bytes than size without setting an error number.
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

// Meaningful only right after a failure on the same thread. A success does not clear it, and a
// lookup that finds nothing inside a successful operation also sets it.
int last_file_error()
{
    return last_error;
}

std::string file_error_text(int error_number)
{
    return std::strerror(error_number);
}

std::optional<std::string> find_plain_file(std::string_view dos_name)
{
    return find_plain_file_in(".", dos_name);
}

std::optional<std::string> find_plain_file_at(std::string_view path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return find_plain_file(path);
    // The directory is what precedes the last slash, but at least one character: "a/b/C.TXT"
    // searches "a/b", while "/C.TXT" has its slash at 0 and searches "/". Only the last part is
    // matched ignoring case.
    std::string directory(path.substr(0, std::max<std::size_t>(slash, 1)));
    return find_plain_file_in(directory, path.substr(slash + 1));
}

std::vector<std::string> list_plain_files()
{
    std::vector<std::string> names;
    for_each_plain_file(".", [&](const std::string& name) {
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
    std::optional<PlainFileStatus> file = plain_file_status(dos_name, Links::followed);
    if (!file)
        return std::nullopt;
    return static_cast<std::uint64_t>(file->status.st_size);
}

bool is_directory(std::string_view name)
{
    struct stat status {};
    // lstat makes a link to a directory count as no directory. The name is used exactly as given,
    // without the search ignoring case.
    return lstat(std::string(name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool is_symbolic_link(std::string_view dos_name)
{
    std::optional<PlainFileStatus> file = plain_file_status(dos_name, Links::not_followed);
    return file && S_ISLNK(file->status.st_mode);
}

std::optional<std::uint8_t> read_attributes(std::string_view dos_name)
{
    std::optional<PlainFileStatus> file = unlinked_plain_file(dos_name);
    if (!file)
        return std::nullopt;
    // Only the owner's write bit decides, whatever the group and others may do.
    return (file->status.st_mode & S_IWUSR) ? 0 : read_only_attribute;
}

bool set_attributes(std::string_view dos_name, std::uint8_t attributes)
{
    std::optional<PlainFileStatus> file = unlinked_plain_file(dos_name);
    if (!file)
        return false;
    // Making a file read-only clears all three write bits, but making it writable gives back only
    // the owner's: 0664 becomes 0444, then 0644. The other attribute bits are ignored.
    mode_t old_mode = file->status.st_mode & 07777;
    mode_t mode = old_mode;
    if (attributes & read_only_attribute)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    // Only the owner may change a mode, even to the same one: a file of another user keeps its
    // attributes when they stay as they are.
    if (mode == old_mode)
        return true;
    if (fchmodat(AT_FDCWD, file->name.c_str(), mode, AT_SYMLINK_NOFOLLOW) != 0)
        return failed(errno);
    return true;
}

bool rename_file(std::string_view from_dos_name, std::string_view to_dos_name,
                 ExistingName existing)
{
    std::optional<std::string> from = find_plain_file(from_dos_name);
    if (!from)
        return false;
    if (!is_plain_name(to_dos_name))
        return failed(EINVAL);
    // An existing target is replaced under its spelling on disk: renaming to B.TXT where b.txt
    // exists overwrites b.txt instead of adding a second file that differs only in case.
    std::optional<std::string> to = find_plain_file(to_dos_name);
    if (to && existing == ExistingName::refused)
        return failed(EEXIST);
    if (rename(from->c_str(), to.value_or(std::string(to_dos_name)).c_str()) != 0)
        return failed(errno);
    return true;
}

bool delete_file(std::string_view dos_name)
{
    std::optional<std::string> name = find_plain_file(dos_name);
    if (!name)
        return false;
    // unlink removes a symbolic link itself and leaves its target alone.
    if (unlink(name->c_str()) != 0)
        return failed(errno);
    return true;
}

std::string working_directory_path()
{
    // Given a null buffer, getcwd allocates one of the needed length with malloc, so it must be
    // released with free.
    std::unique_ptr<char, void (*)(void*)> path(getcwd(nullptr, 0), std::free);
    return path ? std::string(path.get()) : std::string(".");
}

bool is_working_directory(std::string_view path)
{
    struct stat working {};
    struct stat named {};
    // Comparing device and inode recognises the directory under any spelling, such as "." or an
    // absolute path.
    return stat(".", &working) == 0 && stat(std::string(path).c_str(), &named) == 0 &&
           working.st_dev == named.st_dev && working.st_ino == named.st_ino;
}

// Syncing a file does not by itself secure its directory entry, so a create, rename or delete
// lasts through a power loss only once the directory is synced too.
bool flush_directory_to_disk(const std::string& directory)
{
    int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return failed(errno);
    // The errno is noted before the descriptor is closed, since close may overwrite it.
    bool flushed = fsync(descriptor) == 0 || failed(errno);
    ::close(descriptor);
    return flushed;
}

std::uint64_t free_space_bytes()
{
    struct statvfs status {};
    if (statvfs(".", &status) != 0)
        return 0;
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize: 1000 blocks of
    // 4096 give 4096000 bytes. A failed query reports 0, as a full disk would.
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

bool is_disk_full_error(int error_number)
{
    // An exhausted quota and an exceeded file size limit count as a full disk too.
    return error_number == ENOSPC || error_number == EDQUOT || error_number == EFBIG;
}

File::File(File&& other) noexcept : descriptor_(other.descriptor_)
{
    // A descriptor of -1 means that nothing is owned; without this both objects would close the
    // same number.
    other.descriptor_ = -1;
}

File& File::operator=(File&& other) noexcept
{
    // Moving an object onto itself must not close the descriptor it is about to keep.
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
    // Resetting it makes a second close harmless, where the number might by then belong to another
    // open file.
    descriptor_ = -1;
}

std::optional<File> open_for_reading(std::string_view dos_name)
{
    return open_found_for_reading(find_plain_file(dos_name));
}

std::optional<File> open_plain_file_at(std::string_view path)
{
    return open_found_for_reading(find_plain_file_at(path));
}

std::optional<File> create_file(std::string_view dos_name)
{
    if (!is_plain_name(dos_name)) {
        failed(EINVAL);
        return std::nullopt;
    }
    std::string name = disk_name_for(dos_name);
    // The old file is removed rather than truncated, so programs that have it open keep its
    // contents and the new file takes the spelling given. The result is not checked: if the name
    // still exists, O_EXCL makes the open fail.
    unlink(name.c_str());
    int descriptor =
        open(std::string(dos_name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        failed(errno);
        return std::nullopt;
    }
    return File(descriptor);
}

std::optional<NamedFile> create_uniquely_named_file(std::string_view name_prefix)
{
    std::string name = std::string(name_prefix) + "XXXXXX";
    // mkostemp writes its choice over the six X characters, so name holds the real file name
    // afterwards.
    int descriptor = mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0) {
        failed(errno);
        return std::nullopt;
    }
    // mkostemp makes the file private; it gets the mode that a created file gets.
    mode_t creation_mask = umask(0);
    // The mask can be read only by setting it, so the old one is put back at once. A mask of 022
    // gives the mode 0644.
    umask(creation_mask);
    fchmod(descriptor, 0666 & ~creation_mask);
    return NamedFile{File(descriptor), std::move(name)};
}

bool is_file_named(const File& file, std::string_view dos_name)
{
    std::optional<std::string> name = find_plain_file(dos_name);
    struct stat open_status {};
    struct stat named_status {};
    if (!name || fstat(file.descriptor(), &open_status) != 0 ||
        stat(name->c_str(), &named_status) != 0)
        return false;
    // False once another file has taken the name, even with equal contents. The open descriptor
    // keeps its inode from being reused, so a match is no coincidence.
    return open_status.st_dev == named_status.st_dev && open_status.st_ino == named_status.st_ino;
}

IoResult read_bytes_at(File& file, std::uint64_t offset, void* buffer, std::size_t size)
{
    auto* bytes = static_cast<char*>(buffer);
    return move_all(size, [&](std::size_t done) {
        // pread takes its own offset and leaves the descriptor's position where it was.
        return pread(file.descriptor(), bytes + done, size - done,
                     static_cast<off_t>(offset + done));
    });
}

int read_to_end(int descriptor, std::string& text)
{
    char block[65536];
    for (;;) {
        ssize_t count = read(descriptor, block, sizeof block);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return errno;
        if (count == 0)
            return 0;
        // Text is added to what the string already holds, and what was read before an error stays
        // in it. The errno is returned, not noted for last_file_error.
        text.append(block, static_cast<std::size_t>(count));
    }
}

IoResult write_bytes(File& file, const void* bytes, std::size_t size)
{
    const auto* data = static_cast<const char*>(bytes);
    // Only the data pointer moves by done; the descriptor's own position advances with each write.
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

std::optional<FileStamp> file_stamp(const File& file)
{
    struct stat status {};
    if (fstat(file.descriptor(), &status) != 0) {
        failed(errno);
        return std::nullopt;
    }
    return stamp_of(status);
}

std::optional<FileStamp> plain_file_stamp(std::string_view dos_name)
{
    std::optional<PlainFileStatus> file = plain_file_status(dos_name, Links::followed);
    if (!file)
        return std::nullopt;
    return stamp_of(file->status);
}

std::optional<std::uint64_t> file_length(const File& file)
{
    std::optional<FileStamp> stamp = file_stamp(file);
    if (!stamp)
        return std::nullopt;
    return stamp->size_bytes;
}

bool truncate_file(File& file, std::uint64_t size)
{
    // A size beyond the present end extends the file with zero bytes.
    return ftruncate(file.descriptor(), static_cast<off_t>(size)) == 0 || failed(errno);
}

bool flush_to_disk(File& file)
{
    return fsync(file.descriptor()) == 0 || failed(errno);
}

void report_oversized_writes_as_errors()
{
    // By default this signal ends a program that writes past its file size limit. Ignored, the
    // write fails with EFBIG, which is_disk_full_error recognises. The setting holds for the whole
    // process and is kept across exec.
    signal(SIGXFSZ, SIG_IGN);
}

// Call this before opening other files: open takes the lowest free number, so a data file could
// otherwise become standard output and receive its text.
void open_closed_standard_descriptors()
{
    // In this order the lowest free number is always the closed one. Opened for reading only,
    // a closed output still fails every write, as it did while closed.
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        [[maybe_unused]] int opened = open("/dev/null", O_RDONLY);
    }
}
