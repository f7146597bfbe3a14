/*
 * Answers questions about groups of table records by way of the files the check found for them.
 * Each record number leads through record_files to a DiskFile, and hold_one_content then decides
 * whether two such files agree. The content confidence and the reclaimable bytes both rest on that
 * one test, so a change to it moves both. Record numbers serve directly as indexes and must lie
 * within the lists given.
 */
#include "filebase/member_on_disk.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
bool listed_sizes_agree(std::span<const ListedFile> records,
                        std::span<const std::uint32_t> member_records)
{
    std::optional<std::uint64_t> first = listed_size_bytes(records[member_records.front()].size);
    // A first size that is no number ends the test, as two absent values would compare equal
    // below.
    return first &&
           std::all_of(member_records.begin(), member_records.end(), [&](std::uint32_t record) {
               return listed_size_bytes(records[record].size) == first;
           });
}

bool all_on_disk_with_one_content(const DiskCheck& check,
                                  std::span<const std::uint32_t> member_records)
{
    const DiskFile* first = disk_file_of_record(check, member_records.front());
    return first &&
           std::all_of(member_records.begin(), member_records.end(), [&](std::uint32_t record) {
               const DiskFile* file = disk_file_of_record(check, record);
               return file && hold_one_content(*first, *file);
           });
}
} // namespace

const DiskFile* disk_file_of_record(const DiskCheck& check, std::uint32_t record)
{
    std::int32_t file = check.record_files[record];
    return file == no_disk_file ? nullptr : &check.files[static_cast<std::size_t>(file)];
}

bool hold_one_content(const DiskFile& first, const DiskFile& second)
{
    // Both hashes must be present, because two absent ones would compare equal; a file without a
    // hash agrees only with itself.
    return first.stamp.same_file(second.stamp) ||
           (first.content && second.content && *first.content == *second.content &&
            first.stamp.size_bytes == second.stamp.size_bytes);
}

std::optional<bool> same_as_kept(const DiskCheck& check, std::uint32_t member_record,
                                 std::uint32_t kept_record)
{
    const DiskFile* member = disk_file_of_record(check, member_record);
    const DiskFile* kept = disk_file_of_record(check, kept_record);
    if (!member || !kept)
        return std::nullopt;
    return hold_one_content(*member, *kept);
}

std::string_view group_confidence_name(GroupConfidence confidence)
{
    // Indexed by the enumerator's value, so the order must be that of GroupConfidence.
    constexpr std::array<std::string_view, 3> confidence_names = {"content", "size", "name"};
    return confidence_names[static_cast<std::size_t>(confidence)];
}

GroupConfidence group_confidence(const DiskCheck& check, std::span<const ListedFile> records,
                                 std::span<const std::uint32_t> member_records)
{
    // Both tests below take the first member, which an empty group lacks.
    if (member_records.empty())
        return GroupConfidence::name;
    // Content is tried before size, so files found alike count as content even when their listed
    // sizes differ.
    if (all_on_disk_with_one_content(check, member_records))
        return GroupConfidence::content;
    return listed_sizes_agree(records, member_records) ? GroupConfidence::size
                                                       : GroupConfidence::name;
}

std::uint64_t reclaimable_bytes_by_content(const DiskCheck& check,
                                           std::span<const std::uint32_t> member_records,
                                           std::uint32_t kept_record)
{
    const DiskFile* kept = disk_file_of_record(check, kept_record);
    if (!kept)
        return 0;
    // Starting with the kept file makes its own record, and any other record that leads to it, add
    // nothing. With a kept file of 100 bytes and two records that lead to one copy of it, the
    // result is 100.
    std::vector<const DiskFile*> counted{kept};
    std::uint64_t bytes = 0;
    for (std::uint32_t record : member_records) {
        const DiskFile* file = disk_file_of_record(check, record);
        if (!file || !hold_one_content(*file, *kept) ||
            std::any_of(counted.begin(), counted.end(),
                        [&](const DiskFile* other) { return other->stamp.same_file(file->stamp); }))
            continue;
        counted.push_back(file);
        bytes += file->stamp.size_bytes;
    }
    return bytes;
}
