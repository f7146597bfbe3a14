// Writes a listing set for the conversion benchmark: areas dir1..dirN in the cHannel1 header
// layout, each with its entries, continuation lines and names that recur across areas. The
// same arguments always give the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// A small linear congruential generator: the set must not depend on the library's.
struct Sequence {
    std::uint64_t state;
    std::uint32_t next(std::uint32_t bound)
    {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::uint32_t>(state >> 33) % bound;
    }
};

const char* const extensions[] = {"ZIP", "EXE", "ARJ", "LZH", "TXT", "GIF"};
const char* const words[] = {"utility", "game",    "shareware", "graphics", "editor", "BBS",
                             "door",    "archive", "viewer",    "update",   "DOS",    "Windows"};

std::string header(int area)
{
    std::string text;
    text += "==============================================================\r\n";
    text += "      Files of this board, sorted by upload date\r\n";
    text += "File area:         Area number " + std::to_string(area) + " of the board\r\n";
    for (int line = 4; line <= 10; ++line)
        text += "--------------------------------------------------------------\r\n";
    text += "Filename       Size     Date    Description\r\n";
    return text;
}

std::string entry(Sequence& sequence, std::uint32_t name_pool)
{
    char name[16];
    std::snprintf(name, sizeof name, "F%07u.%s", sequence.next(name_pool),
                  extensions[sequence.next(6)]);
    char line[200];
    int length = std::snprintf(line, sizeof line, "%-12s %8u  %02u-%02u-%02u  ", name,
                               sequence.next(3000000), sequence.next(12) + 1, sequence.next(28) + 1,
                               sequence.next(10) + 84);
    std::string text(line, static_cast<std::size_t>(length));
    for (std::uint32_t word = 0, count = 3 + sequence.next(6); word < count; ++word)
        text += std::string(words[sequence.next(12)]) + " ";
    text += "\r\n";
    if (sequence.next(4) == 0)
        text += "                                 | a continuation of the description\r\n";
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: generate_listing_set AREAS ENTRIES\n");
        return 2;
    }
    int areas = std::atoi(argv[1]);
    int entries = std::atoi(argv[2]);
    // A pool smaller than the set makes names recur across areas.
    auto name_pool = static_cast<std::uint32_t>(std::max(1, areas * entries / 3));
    Sequence sequence{20240611};
    for (int area = 1; area <= areas; ++area) {
        std::ofstream listing("dir" + std::to_string(area), std::ios::binary);
        listing << header(area);
        for (int line = 0; line < entries; ++line)
            listing << entry(sequence, name_pool);
    }
    return 0;
}
