#pragma once
// DOS file services on the working directory. Names are DOS names: matched without regard
// to case; a plain file is a regular file whose name does not begin with a dot.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The read-only bit of a DOS attribute byte.
constexpr std::uint8_t read_only_attribute = 1;

// The errno of the last operation of this service that failed in the calling thread (ENOENT
// for a DOS name that names no plain file), kept as DOS keeps its extended error.
int last_file_error();

// The system's words for an errno, such as "Permission denied".
std::string file_error_text(int error_number);

// The name on disk of the plain file with this DOS name: an exact match first, else the one
// file whose name matches ignoring case.
std::optional<std::string> find_plain_file(std::string_view dos_name);

// The plain file at a path, absolute or from the working directory, whose last part is a DOS
// name of the path's directory: the path with that part as the disk spells it.
std::optional<std::string> find_plain_file_at(std::string_view path);

// The plain files of the working directory, in directory order, by their names on disk.
std::vector<std::string> list_plain_files();

// A DOS name as the directory search reports it, in upper case.
std::string upper_case_name(std::string_view name);

// The file's size as its directory entry holds it.
std::optional<std::uint64_t> file_size(std::string_view dos_name);

// True when the exact name is a directory of the working directory.
bool is_directory(std::string_view name);

// True when the plain file of this DOS name is reached through a symbolic link.
bool is_symbolic_link(std::string_view dos_name);

// The DOS attribute byte: read-only when the owner may not write. Neither follows a symbolic
// link: a link has no attributes to read or set (ELOOP). Setting the attributes that a file
// already has changes nothing, so it succeeds on a file of another user too.
std::optional<std::uint8_t> read_attributes(std::string_view dos_name);
bool set_attributes(std::string_view dos_name, std::uint8_t attributes);

// What a rename does to a file that already has the new DOS name: fails (EEXIST), or renames
// over it, replacing it in one step.
enum class ExistingName { refused, replaced };
bool rename_file(std::string_view from_dos_name, std::string_view to_dos_name,
                 ExistingName existing = ExistingName::refused);
bool delete_file(std::string_view dos_name);

// The working directory's absolute path, for messages.
std::string working_directory_path();

// True when the path leads to the working directory itself.
bool is_working_directory(std::string_view path);

// Puts a directory's entries on the disk (the working directory's unless one is named): the
// names created, renamed and deleted.
bool flush_directory_to_disk(const std::string& directory = ".");

// Free bytes on the working directory's file system; 0 when it cannot be asked.
std::uint64_t free_space_bytes();

// True for the errors by which a write finds the disk full (ENOSPC, EDQUOT, EFBIG).
bool is_disk_full_error(int error_number);

// An open file; closes itself.
class File {
  public:
    File() = default;
    explicit File(int descriptor) : descriptor_(descriptor) {}
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    int descriptor() const
    {
        return descriptor_;
    }
    bool is_open() const
    {
        return descriptor_ >= 0;
    }
    void close();

  private:
    int descriptor_ = -1;
};

// Outcome of a read or write: bytes moved, or the errno of the failure.
struct IoResult {
    std::size_t bytes = 0;
    int error_number = 0;
    bool ok() const
    {
        return error_number == 0;
    }
};

// Which file a name or an open file stands for, and how it was when last written or changed: a
// file replaced, written, cut or given other attributes in between gives another stamp.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size_bytes = 0;
    std::int64_t modified_nanoseconds = 0;
    std::int64_t changed_nanoseconds = 0; // the inode's change time
    bool operator==(const FileStamp&) const = default;
    bool same_file(const FileStamp& other) const
    {
        return device == other.device && inode == other.inode;
    }
    // The same file with the same bytes, as far as the stamps tell: whatever its change time.
    bool same_contents(const FileStamp& other) const
    {
        return same_file(other) && size_bytes == other.size_bytes &&
               modified_nanoseconds == other.modified_nanoseconds;
    }
};

std::optional<FileStamp> file_stamp(const File& file);
// The stamp of a file from the status the system gave of it.
FileStamp stamp_of(const struct stat& status);
// The stamp of the plain file of this DOS name, through a symbolic link.
std::optional<FileStamp> plain_file_stamp(std::string_view dos_name);

std::optional<File> open_for_reading(std::string_view dos_name);
// Opens the plain file at a path, found as find_plain_file_at finds it.
std::optional<File> open_plain_file_at(std::string_view path);
// Creates the file anew under the name as given (an old one of that DOS name is replaced).
std::optional<File> create_file(std::string_view dos_name);

// A file created under a name of its own: the prefix and six characters that no other file
// of its directory has; a prefix that holds a path leads into another directory.
struct NamedFile {
    File file;
    std::string name;
};
std::optional<NamedFile> create_uniquely_named_file(std::string_view name_prefix);

// True while the open file is the one that the DOS name stands for (same device and inode).
bool is_file_named(const File& file, std::string_view dos_name);

// Reads up to size bytes from the offset on; fewer only at the end of the file.
IoResult read_bytes_at(File& file, std::uint64_t offset, void* buffer, std::size_t size);
// Reads the descriptor, a file, pipe or terminal, from where it stands to its end and appends
// the bytes to the text; the errno of a failed read, else 0.
int read_to_end(int descriptor, std::string& text);
// Writes every byte at the end of the file, or fails.
IoResult write_bytes(File& file, const void* bytes, std::size_t size);
// Writes every byte at the offset, or fails.
IoResult write_bytes_at(File& file, std::uint64_t offset, const void* bytes, std::size_t size);
std::optional<std::uint64_t> file_length(const File& file);
// Cuts the file to its first size bytes.
bool truncate_file(File& file, std::uint64_t size);
// Puts what was written on the disk.
bool flush_to_disk(File& file);

// Opens /dev/null on each of standard input, output and error that is closed, so that no file
// the program opens takes its number: a job may be started with standard input closed. A
// closed output is opened for reading only, so that a write to it still fails (EBADF).
void open_closed_standard_descriptors();

// Makes a write past the file size limit fail with EFBIG instead of ending the program.
void report_oversized_writes_as_errors();
