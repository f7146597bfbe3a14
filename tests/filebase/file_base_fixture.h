#pragma once
// File bases for the tests of the check against the disk: area directories of real files in
// the test's temporary directory, and records stored as the table stores them.

#include "filebase/area_map.h"
#include "filebase/disk_findings.h"
#include "filebase/listed_file.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// A listing's entry: the name as NAME.EXT (or NAME), the area and the SIZE text.
struct TestListing {
    std::string name;
    int area_number = 1;
    std::string area_name = "UPLOADS";
    std::string size = "";
};

// The records of the listings as 81-byte record images, the views pointing into them.
class ListedRecords {
  public:
    explicit ListedRecords(const std::vector<TestListing>& listings);
    ListedRecords(const ListedRecords&) = delete;
    ListedRecords& operator=(const ListedRecords&) = delete;

    std::span<const ListedFile> records() const
    {
        return records_;
    }

  private:
    std::vector<std::string> images_;
    std::vector<ListedFile> records_;
};

// Bytes that differ from seed to seed, the same on every run.
std::string pseudo_random_bytes(std::uint64_t seed, std::size_t size);

void make_directory(const std::string& path);

// The map of the text, read from areas.txt in the working directory, the listing directory.
AreaMap area_map_of(const std::string& text);

// Each finding as "class key name", class by class in the order of the check.
std::vector<std::string> finding_lines(const DiskCheck& check, const AreaMap& map);

// What the body gives, run in a child process as the user nobody when the test runs as root
// (as the test's own user otherwise).
std::string output_as_nobody(const std::function<std::string()>& body);
