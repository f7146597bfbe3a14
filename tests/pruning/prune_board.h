#pragma once
// A small board for the tests of pruning, laid out in the working directory: areas AREA1 to
// AREAn, each with its listing DIRn beside them, and groups of equal files, the kept copy in
// AREA1 and one copy in each other area; and the prune plan of them, written in the format of
// pairscan --plan from what is on disk.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// An entry line of a listing and the lines that continue it.
struct BoardEntry {
    std::string listing; // absolute
    int line = 0;        // from 1
    std::string bytes;   // without the line end
    int continuation_lines = 0;
};

struct BoardCopy {
    std::string area_key;
    std::string path; // absolute
    std::optional<BoardEntry> entry;
};

struct BoardGroup {
    std::string name;
    BoardCopy kept;
    std::vector<BoardCopy> copies; // each a remove action of the plan
};

// Owned by a test; what lay_out_board made.
struct Board {
    std::string directory; // the listing directory, absolute
    std::vector<BoardGroup> groups;
};

// The board in the working directory: areas areas, groups groups of a file in every area;
// every third entry has a continuation line, and each listing a header and other files.
Board lay_out_board(int areas, int groups, std::size_t file_bytes = 64);

// The plan of the board as it stands on disk, every copy a remove action, as JSON text.
std::string plan_text(const Board& board);
void write_plan(const Board& board, const std::string& path);

// A file of the tree as a test compares it: bytes, permission bits, modification time.
struct TreeFile {
    std::string bytes;
    unsigned permission_bits = 0;
    std::int64_t mtime_ns = 0;
    bool operator==(const TreeFile&) const = default;
};

// Every regular file below the directory by its path from there, directories as entries with
// no bytes; the names in leave_out (a path from the directory) and what is below them are left
// out.
std::map<std::string, TreeFile> tree_of(const std::string& directory,
                                        const std::vector<std::string>& leave_out = {});
