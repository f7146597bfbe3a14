#pragma once
// A fresh working directory for one test: created and entered at construction, left and
// removed at destruction. Files are never faked; tests work on real ones here.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TemporaryDirectory {
  public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::string& path() const
    {
        return path_;
    }

  private:
    std::string path_;
    std::string previous_directory_;
};

void write_file(std::string_view name, std::string_view bytes);
// Adds the bytes at the file's end, as a board's upload appends a line to a listing.
void append_to_file(std::string_view name, std::string_view bytes);
std::string read_file(std::string_view name);
bool file_exists(std::string_view name);
// The names in a directory, hidden ones too, sorted.
std::vector<std::string> names_in(const std::string& directory);
// The permission bits of a file (st_mode & 07777).
unsigned permission_bits(std::string_view name);
