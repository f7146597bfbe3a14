/*
 * Builds dBASE tables in memory as byte strings and writes them out as BBS_DIRS.DBF. A record's
 * texts are cut or blank-filled to the widths in directory_fields; the header in front is made
 * from the number of records that follow, and the end mark closes the table.
 */
#include "tests/dupefinder/table_fixture.h"

#include "common/table_layout.h"
#include "tests/support/temporary_directory.h"

#include <array>
#include <cstdio>

TestRecord listed(std::string filename, std::string ext, std::string dno, std::string area_name,
                  std::string size)
{
    // size may have at most 8 characters and dno at most 3: the subtraction is unsigned and would
    // wrap for longer ones.
    size.insert(0, 8 - size.size(), ' ');
    dno.insert(0, 3 - dno.size(), ' ');
    return {filename, ext, dno, area_name, size, "19931231", "A file"};
}

std::string record_image(const TestRecord& record)
{
    // Has to keep the order of directory_fields, since the loop pairs the two by index.
    const std::string* texts[] = {&record.filename,   &record.ext,  &record.dno,
                                  &record.directory,  &record.size, &record.filedate,
                                  &record.description};
    std::string image = " ";
    for (int field = 0; field < directory_field_count; ++field) {
        std::string text = texts[field]->substr(0, directory_fields[field].length);
        text.resize(directory_fields[field].length, ' ');
        image += text;
    }
    return image;
}

std::string table_bytes(const std::vector<TestRecord>& records)
{
    auto header = table_header(static_cast<std::uint32_t>(records.size()));
    std::string bytes(header.begin(), header.end());
    for (const TestRecord& record : records)
        bytes += record_image(record);
    bytes += static_cast<char>(end_of_table_marker);
    return bytes;
}

std::string table_of_names(const std::vector<std::string>& names)
{
    std::vector<TestRecord> records;
    for (const std::string& name : names)
        records.push_back({.filename = name});
    return table_bytes(records);
}

void write_table(const std::vector<TestRecord>& records)
{
    write_file("BBS_DIRS.DBF", table_bytes(records));
}

void write_table_of_pairs(std::uint32_t pairs)
{
    std::array<std::uint8_t, table_header_bytes> header = table_header(2 * pairs);
    std::string bytes(header.begin(), header.end());
    std::string record = record_image({.filename = "P"});
    for (std::uint32_t pair = 0; pair < pairs; ++pair) {
        char name[16];
        // Pair 12 becomes P0000012. The names fill their 8 characters and stay distinct up to
        // 10000000 pairs.
        std::snprintf(name, sizeof name, "P%07u", static_cast<unsigned>(pair));
        record.replace(1, 8, name, 8);
        bytes += record;
        bytes += record;
    }
    bytes += static_cast<char>(end_of_table_marker);
    write_file("BBS_DIRS.DBF", bytes);
}

std::vector<TestRecord> crowded_records(int record_count)
{
    // The fixed start value gives the same records on every run.
    std::uint32_t state = 20260101;
    auto next = [&](std::uint32_t bound) {
        state = state * 1103515245u + 12345u;
        // The low 8 bits are dropped because they repeat after few steps in a generator of this
        // kind.
        return (state >> 8) % bound;
    };
    std::vector<TestRecord> records;
    for (int record = 0; record < record_count; ++record) {
        std::string name = "SAMENAME";
        // About a quarter keep SAMENAME, and half of the rest, three eighths of all, begin with S.
        // At most 7 characters follow the first, so no name exceeds 8.
        if (next(4) != 0) {
            name = next(2) == 0 ? "S" : std::string(1, " Aa1\xE9\xFF"[next(6)]);
            for (std::uint32_t length = next(8); length > 0; --length)
                name += " AB1"[next(4)];
        }
        std::string number = std::to_string(record);
        records.push_back({.filename = name,
                           .dno = std::to_string(record % 999),
                           .size = number,
                           .description = "record " + number});
    }
    return records;
}
