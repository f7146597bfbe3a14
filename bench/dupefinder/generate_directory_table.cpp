// Writes BBS_DIRS.DBF with a given number of records into the working directory, the same
// bytes on every run: about one record in ten repeats the name of an earlier one, mostly in
// another directory.
#include "common/table_layout.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// A fixed linear congruential sequence, so that every run writes the same table.
struct Sequence {
    std::uint64_t state = 20260101;
    std::uint32_t next(std::uint32_t bound)
    {
        // Unsigned arithmetic wraps modulo 2^64 by definition. The shift drops the low bits, which
        // repeat after short periods, and leaves 31; bound must not be zero.
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::uint32_t>((state >> 33) % bound);
    }
};

constexpr char name_characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";

std::string fresh_name(Sequence& sequence)
{
    std::string name;
    // Six to eight characters; the resize below fills the shorter names with spaces, so that each
    // takes eight columns.
    int length = 6 + static_cast<int>(sequence.next(3));
    for (int index = 0; index < length; ++index)
        name += name_characters[sequence.next(sizeof name_characters - 1)];
    name.resize(8, ' ');
    return name;
}

// Cuts a longer text as well as filling a shorter one, so the field is exactly width characters.
std::string padded(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

// The columns take 1 + 8 + 3 + 3 + 10 + 8 + 8 + 40 = 81 characters. The directory is at most 999
// and the size at most 9999998, so neither outgrows its column and shifts those after it.
std::string record_image(const std::string& name, Sequence& sequence)
{
    int directory = 1 + static_cast<int>(sequence.next(999));
    int size = static_cast<int>(sequence.next(9999999));
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "%3d", directory);
    std::string image = " " + name + "ZIP" + numbers;
    image += padded("AREA" + std::to_string(directory), 10);
    // Days stop at 28, so that the date exists in every month.
    std::snprintf(numbers, sizeof numbers, "%8d19%02u%02u%02u", size, 80 + sequence.next(20),
                  1 + sequence.next(12), 1 + sequence.next(28));
    image += numbers;
    image += padded("Generated file number " + std::to_string(sequence.next(1000000)), 40);
    return image;
}
} // namespace

int main(int argument_count, char** arguments)
{
    if (argument_count != 2) {
        std::fprintf(stderr, "usage: generate_directory_table RECORDS\n");
        return 2;
    }
    std::uint32_t record_count =
        static_cast<std::uint32_t>(std::strtoul(arguments[1], nullptr, 10));
    std::FILE* table = std::fopen(std::string(table_file_name).c_str(), "wb");
    if (table == nullptr)
        return 1;
    auto header = table_header(record_count);
    std::fwrite(header.data(), 1, header.size(), table);
    Sequence sequence;
    std::vector<std::string> names;
    for (std::uint32_t record = 0; record < record_count; ++record) {
        std::string name;
        // The first record has no earlier name to repeat: drawing an index with a bound of zero
        // would divide by zero.
        if (!names.empty() && sequence.next(10) == 0)
            name = names[sequence.next(static_cast<std::uint32_t>(names.size()))];
        else
            name = fresh_name(sequence);
        // Repeats go in too, so a name already repeated is likelier to be drawn again.
        names.push_back(name);
        std::string image = record_image(name, sequence);
        std::fwrite(image.data(), 1, image.size(), table);
    }
    std::fputc(end_of_table_marker, table);
    return std::fclose(table) == 0 ? 0 : 1;
}
