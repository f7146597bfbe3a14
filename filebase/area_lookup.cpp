/*
 * Joins the table's records to the areas of the map, and the areas to the directories on disk.
 * Areas, records and directories are referred to by their index, so the results hold only for the
 * same map and records in the same order. Records are placed through a table of slots indexed by
 * area number, which is built once per call; directories are compared by what they are on disk
 * rather than by how their paths are spelled.
 */
#include "filebase/area_lookup.h"

#include <sys/stat.h>

#include <filesystem>
#include <utility>

namespace {
// The areas keyed by one number.
struct NumberSlot {
    std::int32_t number_only = no_mapped_area;
    std::vector<std::pair<std::string, std::int32_t>> named; // the key's name, the area
};

std::vector<NumberSlot> number_slots(const AreaMap& map)
{
    // One slot more than the highest number lets a number be its own index; slot 0 stays empty.
    // The keys' numbers are not checked here: they must already lie in the range that
    // parse_area_key enforces.
    std::vector<NumberSlot> slots(highest_area_number + 1);
    for (std::size_t area = 0; area < map.areas.size(); ++area) {
        const AreaKey& key = map.areas[area].key;
        auto index = static_cast<std::int32_t>(area);
        if (key.name)
            slots[key.number].named.emplace_back(*key.name, index);
        else
            slots[key.number].number_only = index;
    }
    return slots;
}

std::int32_t area_of_record(const std::vector<NumberSlot>& slots, const ListedFile& record)
{
    std::optional<int> number = area_number(record.dno);
    // The number comes from the record's text and is used as an index below, so it has to be in
    // range first.
    if (!number || *number < 1 || *number > highest_area_number)
        return no_mapped_area;
    const NumberSlot& slot = slots[*number];
    // With the keys 5/GAMES and 5, a record of area 5 named GAMES goes to the first and one named
    // UTILS to the second. Without the plain key 5, the UTILS record gets no_mapped_area. The
    // names are compared exactly, case included.
    if (!slot.named.empty()) {
        std::string name = area_name_text(record.directory);
        for (const auto& [key_name, area] : slot.named)
            if (key_name == name)
                return area;
    }
    return slot.number_only;
}

// What tells one directory from another: its device and inode, or its path where it has none.
struct DirectoryIdentity {
    bool found = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::string normal_path;
    bool operator==(const DirectoryIdentity&) const = default;
};

DirectoryIdentity identity_of_directory(const std::string& path)
{
    struct stat status {};
    // stat follows links, so a link to a directory and the directory itself are one identity.
    if (stat(path.c_str(), &status) == 0)
        return {true,
                static_cast<std::uint64_t>(status.st_dev),
                static_cast<std::uint64_t>(status.st_ino),
                {}};
    // Normalizing is done on the text alone, so "/a/./b" and "/a/b" agree even though nothing is
    // there. With found false, such a path never equals a directory that exists.
    return {false, 0, 0, std::filesystem::path(path).lexically_normal().string()};
}
} // namespace

std::vector<std::int32_t> mapped_areas_of_records(const AreaMap& map,
                                                  std::span<const ListedFile> records)
{
    std::vector<NumberSlot> slots = number_slots(map);
    std::vector<std::int32_t> areas;
    areas.reserve(records.size());
    for (const ListedFile& record : records)
        areas.push_back(area_of_record(slots, record));
    return areas;
}

std::vector<std::string> mapped_area_names(const AreaMap& map, std::span<const ListedFile> records,
                                           std::span<const std::int32_t> record_areas)
{
    std::vector<std::string> names(map.areas.size());
    // Kept apart from the names because a name taken from the key is only provisional: it leaves
    // the flag false, and the area's first record may still replace it.
    std::vector<bool> named(map.areas.size());
    for (std::size_t area = 0; area < map.areas.size(); ++area) {
        const MappedArea& mapped = map.areas[area];
        named[area] = !mapped.full_name.empty();
        names[area] = named[area] ? mapped.full_name : mapped.key.name.value_or("");
    }
    for (std::size_t record = 0; record < records.size(); ++record) {
        // record_areas runs parallel to records and needs an entry for each. With both empty, as
        // the upload check passes them, the names come from the map alone.
        std::int32_t area = record_areas[record];
        if (area != no_mapped_area && !named[area]) {
            names[area] = area_name_text(records[record].directory);
            named[area] = true;
        }
    }
    return names;
}

std::vector<CheckedDirectory> directories_of_map(const AreaMap& map,
                                                 std::vector<std::uint32_t>& directory_of_area)
{
    std::vector<CheckedDirectory> directories;
    std::vector<DirectoryIdentity> identities;
    directory_of_area.clear();
    for (std::size_t area = 0; area < map.areas.size(); ++area) {
        DirectoryIdentity identity = identity_of_directory(map.areas[area].directory);
        std::size_t directory = 0;
        // Identities and directories grow together, so one index serves both. Areas in directories
        // A, B and A give directory_of_area 0, 1, 0, and the first directory lists areas 0 and 2
        // under the path of area 0.
        while (directory < identities.size() && !(identities[directory] == identity))
            ++directory;
        if (directory == identities.size()) {
            identities.push_back(identity);
            directories.push_back({map.areas[area].directory, {}, {}});
        }
        directories[directory].areas.push_back(static_cast<std::uint32_t>(area));
        directory_of_area.push_back(static_cast<std::uint32_t>(directory));
    }
    return directories;
}
