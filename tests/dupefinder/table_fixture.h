#pragma once
// Directory tables for the dupe finder's tests, written as the front end writes them.

#include <cstdint>
#include <string>
#include <vector>

// The seven fields as stored texts; each is blank-filled on the right to its width.
struct TestRecord {
    std::string filename;
    std::string ext = "ZIP";
    std::string dno = "  1";
    std::string directory = "UPLOADS";
    std::string size = "    1024";
    std::string filedate = "19931231";
    std::string description = "A file";
};

// A record of a file in an area, its DNO and SIZE right-aligned as the front end stores them,
// dated 1993-12-31.
TestRecord listed(std::string filename, std::string ext, std::string dno, std::string area_name,
                  std::string size);

// The 81-byte image of a record: the deletion flag and the seven fields.
std::string record_image(const TestRecord& record);

// A finished table: the 257-byte header counting the records, the records and the end mark.
std::string table_bytes(const std::vector<TestRecord>& records);

// A finished table of records that differ only in their names.
std::string table_of_names(const std::vector<std::string>& names);

void write_table(const std::vector<TestRecord>& records);

// BBS_DIRS.DBF of pairs of records with one name each, P0000000 on: every record a suspect.
void write_table_of_pairs(std::uint32_t pairs);

// Many records whose names often repeat: most begin with "S", a quarter share one name, and
// the others are short strings of a few characters; each record's values tell it apart.
std::vector<TestRecord> crowded_records(int record_count);
