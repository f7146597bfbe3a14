// Writes a file base into a directory, the same bytes on every run: AREAS area directories
// holding FILES files of BYTES bytes in all, a fifth of them copies of others under other
// names in other areas; some sizes and some first parts shared by files of another content;
// the table BBS_DIRS.DBF that lists them, with a few files missing, unlisted or listed with
// another size; and the area map areas.txt.
#include "common/table_layout.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
constexpr std::uint64_t first_part_bytes = 16 * 1024;
constexpr std::size_t write_block_bytes = 1 << 20;

// A fixed sequence, so that every run writes the same file base.
struct Sequence {
    std::uint64_t state;
    std::uint64_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    std::uint32_t below(std::uint32_t bound)
    {
        return static_cast<std::uint32_t>(next() % bound);
    }
};

// One file of the base: its bytes are those of content_seed, the first part of them those of
// first_part_seed.
struct PlannedFile {
    int area = 1;
    std::string name;
    std::uint64_t size_bytes = 0;
    std::uint64_t content_seed = 0;
    std::uint64_t first_part_seed = 0;
};

std::string area_directory(int area)
{
    char name[16];
    std::snprintf(name, sizeof name, "area%02d", area);
    return name;
}

// Unique names of eight characters at most and an extension, as a board names its files.
std::string file_name(std::uint32_t number, Sequence& sequence)
{
    constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    constexpr const char* extensions[] = {"ZIP", "ARJ", "LZH", "EXE", "TXT"};
    std::string name = {letters[sequence.below(26)], letters[sequence.below(26)]};
    for (int digit = 0; digit < 6; ++digit, number /= 36)
        name += "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[number % 36];
    return name + "." + extensions[sequence.below(5)];
}

// Sizes spread evenly on a logarithmic scale from 1 KiB to 4 MiB, scaled to the total.
std::vector<PlannedFile> plan_files(int areas, std::uint32_t file_count, std::uint64_t total_bytes)
{
    Sequence sequence{20260101};
    std::uint32_t copies = file_count / 5;
    std::uint32_t originals = file_count - copies;
    std::vector<PlannedFile> files;
    for (std::uint32_t file = 0; file < originals; ++file) {
        double size =
            std::exp(std::log(1024.0) + std::log(4096.0) * (sequence.below(1000000) / 1e6));
        files.push_back({1 + static_cast<int>(sequence.below(static_cast<std::uint32_t>(areas))),
                         file_name(file, sequence), static_cast<std::uint64_t>(size), file + 1,
                         file + 1});
    }
    // One original in twenty takes the size of another; one in a hundred its first part too.
    for (std::uint32_t file = 1; file < originals; ++file) {
        PlannedFile& planned = files[file];
        std::uint32_t chance = sequence.below(100);
        if (chance < 5)
            planned.size_bytes = files[file - 1].size_bytes;
        if (chance < 1)
            planned.first_part_seed = files[file - 1].first_part_seed;
    }
    for (std::uint32_t copy = 0; copy < copies; ++copy) {
        PlannedFile planned = files[sequence.below(originals)];
        planned.area =
            1 + (planned.area +
                 static_cast<int>(sequence.below(static_cast<std::uint32_t>(areas - 1)))) %
                    areas;
        planned.name = file_name(originals + copy, sequence);
        files.push_back(planned);
    }
    double planned_bytes = 0;
    for (const PlannedFile& planned : files)
        planned_bytes += static_cast<double>(planned.size_bytes);
    for (PlannedFile& planned : files)
        planned.size_bytes = std::max<std::uint64_t>(
            1, static_cast<std::uint64_t>(static_cast<double>(planned.size_bytes) *
                                          static_cast<double>(total_bytes) / planned_bytes));
    return files;
}

void fill(char* bytes, std::size_t count, Sequence& sequence)
{
    for (std::size_t index = 0; index < count; index += 8) {
        std::uint64_t value = sequence.next();
        for (std::size_t byte = index; byte < std::min(count, index + 8); ++byte, value >>= 8)
            bytes[byte] = static_cast<char>(value);
    }
}

bool write_planned_file(const PlannedFile& planned, std::vector<char>& block)
{
    std::string path = area_directory(planned.area) + "/" + planned.name;
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    Sequence first_part{planned.first_part_seed * 0x9E3779B97F4A7C15u};
    Sequence rest{planned.content_seed * 0x9E3779B97F4A7C15u + 7};
    bool written = true;
    for (std::uint64_t offset = 0; written && offset < planned.size_bytes;) {
        std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(
            offset < first_part_bytes ? first_part_bytes - offset : block.size(),
            planned.size_bytes - offset));
        fill(block.data(), count, offset < first_part_bytes ? first_part : rest);
        written = write(file, block.data(), count) == static_cast<ssize_t>(count);
        offset += count;
    }
    return close(file) == 0 && written;
}

std::string padded(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

std::string record_image(const PlannedFile& planned, std::uint64_t listed_size)
{
    std::size_t dot = planned.name.find('.');
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "%3d", planned.area);
    std::string image = " " + padded(planned.name.substr(0, dot), 8) +
                        padded(planned.name.substr(dot + 1), 3) + numbers +
                        padded("AREA " + std::to_string(planned.area), 10);
    std::snprintf(numbers, sizeof numbers, "%8llu19930101",
                  static_cast<unsigned long long>(listed_size % 100000000));
    return image + numbers + padded("A generated file", 40);
}

// Lists every file but one in a hundred (an orphan), one in two hundred with another size,
// and one record in two hundred more for a file that is not there.
bool write_table(const std::vector<PlannedFile>& files)
{
    Sequence sequence{7};
    std::string records;
    std::uint32_t record_count = 0;
    for (const PlannedFile& planned : files) {
        std::uint32_t chance = sequence.below(200);
        if (chance < 2)
            continue;
        records += record_image(planned, planned.size_bytes + (chance == 2 ? 1 : 0));
        ++record_count;
        if (chance == 3) {
            PlannedFile gone = planned;
            gone.name = "GONE" + std::to_string(record_count) + ".ZIP";
            records += record_image(gone, gone.size_bytes);
            ++record_count;
        }
    }
    std::FILE* table = std::fopen(std::string(table_file_name).c_str(), "wb");
    if (table == nullptr)
        return false;
    auto header = table_header(record_count);
    std::fwrite(header.data(), 1, header.size(), table);
    std::fwrite(records.data(), 1, records.size(), table);
    std::fputc(end_of_table_marker, table);
    return std::fclose(table) == 0;
}

bool write_area_map(int areas)
{
    std::FILE* map = std::fopen("areas.txt", "w");
    if (map == nullptr)
        return false;
    for (int area = 1; area <= areas; ++area)
        std::fprintf(map, "%d\t%s\n", area, area_directory(area).c_str());
    return std::fclose(map) == 0;
}
} // namespace

int main(int argument_count, char** arguments)
{
    if (argument_count != 2 && argument_count != 5) {
        std::fprintf(stderr, "usage: generate_file_base DIRECTORY [AREAS FILES BYTES]\n");
        return 2;
    }
    int areas = argument_count == 5 ? std::atoi(arguments[2]) : 40;
    auto file_count = static_cast<std::uint32_t>(
        argument_count == 5 ? std::strtoul(arguments[3], nullptr, 10) : 20000);
    std::uint64_t total_bytes =
        argument_count == 5 ? std::strtoull(arguments[4], nullptr, 10) : 2ull << 30;
    if (areas < 2 || file_count < 5 || (mkdir(arguments[1], 0755) != 0 && errno != EEXIST) ||
        chdir(arguments[1]) != 0) {
        std::fprintf(stderr, "generate_file_base: cannot make the file base in %s\n", arguments[1]);
        return 1;
    }
    std::vector<PlannedFile> files = plan_files(areas, file_count, total_bytes);
    std::vector<char> block(write_block_bytes);
    for (int area = 1; area <= areas; ++area)
        mkdir(area_directory(area).c_str(), 0755);
    for (const PlannedFile& planned : files)
        if (!write_planned_file(planned, block)) {
            std::perror(planned.name.c_str());
            return 1;
        }
    return write_table(files) && write_area_map(areas) ? 0 : 1;
}
