/*
 * Builds the board on disk, writes the plan that describes it and takes snapshots of a directory
 * for comparison. lay_out_board has to run first: it creates the files in the working directory
 * and returns a Board that records them. plan_text takes names and listing entries from that Board
 * but sizes, times, inodes and hashes from the disk, so it must run while the files are still
 * there. tree_of needs no Board.
 */
#include "tests/pruning/prune_board.h"

#include "filebase/content_hash.h"
#include "tests/support/temporary_directory.h"

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Two lowercase digits per byte, high half first, so A becomes 41. Hex lets the plan carry listing
// bytes that are not valid UTF-8, which JSON text cannot. The loop reads bytes as unsigned so that
// one above 127 gives no negative index.
std::string hex_of(const std::string& bytes)
{
    constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// The content of the group's file: its own bytes, the same in every area.
std::string file_bytes_of(int group, std::size_t size)
{
    // Runs through the alphabet from a letter set by the group: group 1 starts at H, group 2 at O.
    std::string bytes;
    for (std::size_t at = 0; bytes.size() < size; ++at)
        bytes += static_cast<char>('A' + (group * 7 + at) % 26);
    return bytes;
}

// Pads to five digits, so group 7 is DUP00007.ZIP. The min keeps the unsigned subtraction from
// wrapping around for longer numbers, which go in unpadded.
std::string entry_name(int group)
{
    std::string number = std::to_string(group);
    return "DUP" + std::string(5 - std::min<std::size_t>(5, number.size()), '0') + number + ".ZIP";
}

// Appends a CR LF line to the listing and returns its number.
int add_line(std::string& listing, int& lines, const std::string& text)
{
    // The text must hold no line break of its own, or the count would fall behind the listing.
    listing += text + "\r\n";
    return ++lines;
}

// Reads the facts from disk and throws when nothing stands at the path. The time is in
// nanoseconds: 2 s and 5 ns become 2000000005.
json facts_of(const BoardCopy& copy)
{
    struct stat status {};
    if (lstat(copy.path.c_str(), &status) != 0)
        throw std::runtime_error("no file " + copy.path);
    ContentHasher hasher;
    hasher.add(read_file(copy.path));
    return {{"area_key", copy.area_key},
            {"area_name", "Area " + copy.area_key},
            {"path", copy.path},
            {"size", static_cast<std::uint64_t>(status.st_size)},
            {"mtime_ns", static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 +
                             status.st_mtim.tv_nsec},
            {"device", static_cast<std::uint64_t>(status.st_dev)},
            {"inode", static_cast<std::uint64_t>(status.st_ino)},
            {"content", content_hex(hasher.hash())}};
}

json listing_of(const std::optional<BoardEntry>& entry)
{
    if (!entry)
        return nullptr;
    return {{"path", entry->listing},
            {"line", entry->line},
            {"bytes", hex_of(entry->bytes)},
            {"continuation_lines", entry->continuation_lines}};
}

} // namespace

Board lay_out_board(int areas, int groups, std::size_t file_bytes)
{
    Board board{fs::current_path().string(), {}};
    std::vector<std::string> listings(areas);
    std::vector<int> lines(areas);
    for (int area = 0; area < areas; ++area) {
        fs::create_directory("AREA" + std::to_string(area + 1));
        add_line(listings[area], lines[area], "Files of area " + std::to_string(area + 1));
        add_line(listings[area], lines[area], "--------------------------------");
    }
    for (int group = 1; group <= groups; ++group) {
        BoardGroup planned{entry_name(group), {}, {}};
        for (int area = 0; area < areas; ++area) {
            std::string key = std::to_string(area + 1);
            std::string path = board.directory + "/AREA" + key + "/" + planned.name;
            write_file(path, file_bytes_of(group, file_bytes));
            BoardEntry entry{board.directory + "/DIR" + key, 0,
                             planned.name + "      " + std::to_string(file_bytes) +
                                 "  12-24-26  The file of group " + std::to_string(group),
                             group % 3 == 0 ? 1 : 0};
            entry.line = add_line(listings[area], lines[area], entry.bytes);
            if (entry.continuation_lines > 0)
                add_line(listings[area], lines[area], "                                 | more");
            add_line(listings[area], lines[area],
                     "OTHER" + std::to_string(group) + ".TXT  10  12-24-26  Not a dupe");
            BoardCopy copy{key, path, entry};
            if (area == 0)
                planned.kept = copy;
            else
                planned.copies.push_back(copy);
        }
        board.groups.push_back(std::move(planned));
    }
    for (int area = 0; area < areas; ++area)
        write_file("DIR" + std::to_string(area + 1), listings[area]);
    return board;
}

std::string plan_text(const Board& board)
{
    // Starts as an array so that a board without groups gives [] and not null.
    json groups = json::array();
    int number = 0;
    for (const BoardGroup& group : board.groups) {
        json kept = facts_of(group.kept);
        json actions = json::array();
        for (const BoardCopy& copy : group.copies) {
            json action = facts_of(copy);
            action["action"] = "remove";
            action["kept"] = kept;
            action["listing"] = listing_of(copy.entry);
            actions.push_back(action);
        }
        groups.push_back(
            {{"group", ++number}, {"name", group.name}, {"keep", kept}, {"actions", actions}});
    }
    json plan{{"format", "pairscan-prune-plan"},
              {"version", 1},
              {"command_line", {"pairscan", "PW7", "--plan=BBS_PLAN.JSON"}},
              {"made", "2026-12-26T03:40:12Z"},
              {"listing_directory", board.directory},
              {"match", "full"},
              {"keep", "oldest"},
              {"protect", json::array()},
              {"groups", groups},
              {"totals", {{"groups", number}}}};
    return plan.dump(2) + "\n";
}

void write_plan(const Board& board, const std::string& path)
{
    write_file(path, plan_text(board));
}

std::map<std::string, TreeFile> tree_of(const std::string& directory,
                                        const std::vector<std::string>& leave_out)
{
    std::map<std::string, TreeFile> tree;
    // The loop keeps the iterator itself, because only it can stop the descent into a left-out
    // directory; with continue alone the files below would still turn up.
    for (auto entry = fs::recursive_directory_iterator(directory);
         entry != fs::recursive_directory_iterator(); ++entry) {
        std::string path = fs::relative(entry->path(), directory).string();
        if (std::ranges::count(leave_out, path) > 0) {
            if (entry->is_directory())
                entry.disable_recursion_pending();
            continue;
        }
        struct stat status {};
        lstat(entry->path().c_str(), &status);
        TreeFile file{{}, static_cast<unsigned>(status.st_mode & 07777), 0};
        // Anything else keeps no bytes and a time of 0: a directory's own time changes when a file
        // in it comes or goes, and opening a FIFO to read it could block.
        if (S_ISREG(status.st_mode)) {
            file.bytes = read_file(entry->path().string());
            file.mtime_ns = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 +
                            status.st_mtim.tv_nsec;
        }
        tree[path] = file;
    }
    return tree;
}
