/*
 * Finds the mapped area of each record and the directory of each area, then reads and matches the
 * directories as parallel jobs. Each job is handed its own directory, its own slot for the match
 * and its own list of records, while record_files is one list that the jobs share. The matches are
 * then merged in directory order, so the result does not depend on which job ended first. Hashing
 * and grouping come last, because they work on the merged list of files.
 */
#include "filebase/disk_check.h"

#include "filebase/area_directory.h"
#include "filebase/area_lookup.h"
#include "filebase/file_contents.h"
#include "filebase/parallel_jobs.h"
#include "filebase/record_matching.h"
#include "filebase/utf8_text.h"
#include "platform/processor_cores.h"

#include <algorithm>
#include <tuple>

namespace {
constexpr std::string_view empty_directory_reason = "the directory is empty: is its disk mounted?";

// The records of each directory, in record order.
std::vector<std::vector<std::uint32_t>>
records_of_directories(std::size_t directory_count, std::span<const std::int32_t> record_areas,
                       const std::vector<std::uint32_t>& directory_of_area)
{
    // Sized for every directory, so that one without records has an empty list and the indexes
    // stay in step with check.directories.
    std::vector<std::vector<std::uint32_t>> records(directory_count);
    for (std::size_t record = 0; record < record_areas.size(); ++record)
        if (record_areas[record] != no_mapped_area)
            records[directory_of_area[record_areas[record]]].push_back(
                static_cast<std::uint32_t>(record));
    return records;
}

std::vector<Finding> unavailable_findings(const CheckedDirectory& directory)
{
    std::vector<Finding> findings;
    // One finding for each area that shares the directory, since every one of them goes unchecked;
    // there is no record, name or size to give.
    for (std::uint32_t area : directory.areas)
        findings.push_back({FindingClass::unavailable,
                            area,
                            std::nullopt,
                            {},
                            std::nullopt,
                            std::nullopt,
                            displayable_utf8(directory.path),
                            directory.unavailable_reason});
    return findings;
}

// Reads one directory and matches its records; an unavailable directory gives only its
// findings of that class.
DirectoryMatch check_directory(const MatchInput& input, CheckedDirectory& directory,
                               std::uint32_t directory_index,
                               std::span<const std::uint32_t> directory_records,
                               std::span<std::int32_t> record_files)
{
    DirectoryScan scan = scan_directory(directory.path);
    if (scan.error_number != 0)
        directory.unavailable_reason = file_error_text(scan.error_number);
    else if (scan.entries.empty() && !directory_records.empty())
        directory.unavailable_reason = empty_directory_reason;
    // Returning before the matching leaves the directory's records at no_disk_file and produces no
    // findings of other classes, so its files are not reported one by one.
    if (!directory.unavailable_reason.empty())
        return {unavailable_findings(directory), {}};
    return match_directory(input, directory, directory_index, directory_records, scan,
                           record_files);
}

std::string unavailable_notice(const AreaMap& map, const CheckedDirectory& directory)
{
    std::string keys;
    for (std::uint32_t area : directory.areas)
        keys += (keys.empty() ? "" : ", ") + area_key_text(map.areas[area].key);
    // For two areas with keys 3 and 4 the line goes on "; areas 3, 4 are not checked, and none of
    // their files counts as missing or orphan".
    bool several = is_shared(directory);
    return displayable_utf8(directory.path) + ": " + directory.unavailable_reason +
           (several ? "; areas " : "; area ") + keys + (several ? " are" : " is") +
           " not checked, and none of " + (several ? "their" : "its") +
           " files counts as missing or orphan";
}

// Puts each directory's files and findings after those of the directories before it.
void merge_directories(DiskCheck& check, const AreaMap& map, std::vector<DirectoryMatch>& matches,
                       const std::vector<std::vector<std::uint32_t>>& directory_records)
{
    for (std::size_t directory = 0; directory < matches.size(); ++directory) {
        // Each match numbers its files from 0. The count merged so far, taken before this
        // directory's files are added, turns those numbers into places in check.files: after 5
        // files, file 2 becomes 7. Records at no_disk_file must be skipped, or -1 would become 4
        // and point to a file of another directory.
        auto first_file = static_cast<std::int32_t>(check.files.size());
        for (std::uint32_t record : directory_records[directory])
            if (check.record_files[record] != no_disk_file)
                check.record_files[record] += first_file;
        std::move(matches[directory].files.begin(), matches[directory].files.end(),
                  std::back_inserter(check.files));
        for (Finding& finding : matches[directory].findings)
            check.findings[static_cast<std::size_t>(finding.finding_class)].push_back(
                std::move(finding));
        if (!check.directories[directory].unavailable_reason.empty())
            check.notices.push_back(unavailable_notice(map, check.directories[directory]));
    }
    // The lists were filled directory by directory, but the areas of one directory need not be
    // neighbours in the map, so each class is sorted by area again. Findings alike in area, name
    // and path keep their order.
    for (std::vector<Finding>& findings : check.findings)
        std::stable_sort(findings.begin(), findings.end(),
                         [](const Finding& left, const Finding& right) {
                             return std::tie(left.area, left.name, left.path) <
                                    std::tie(right.area, right.name, right.path);
                         });
}
} // namespace

DiskCheck check_files_on_disk(const AreaMap& map, std::span<const ListedFile> records,
                              const DiskCheckOptions& options)
{
    // Zero or a negative count means every usable core; the same number then serves the directory
    // jobs and the hashing.
    int thread_count = options.thread_count > 0 ? options.thread_count : usable_processor_cores();
    DiskCheck check;
    check.record_areas = mapped_areas_of_records(map, records);
    const std::vector<std::int32_t>& record_areas = check.record_areas;
    check.area_names = mapped_area_names(map, records, record_areas);
    std::vector<std::uint32_t> directory_of_area;
    check.directories = directories_of_map(map, directory_of_area);
    std::vector<std::vector<std::uint32_t>> directory_records =
        records_of_directories(check.directories.size(), record_areas, directory_of_area);
    // Must be filled before the jobs start: they write into the list at its full size, and a
    // record that no job touches has to read as having no file.
    check.record_files.assign(records.size(), no_disk_file);
    std::vector<DirectoryMatch> matches(check.directories.size());
    MatchInput input{map, records, record_areas};
    run_jobs(check.directories.size(), thread_count, [&](std::size_t directory, int) {
        matches[directory] = check_directory(input, check.directories[directory],
                                             static_cast<std::uint32_t>(directory),
                                             directory_records[directory], check.record_files);
    });
    merge_directories(check, map, matches, directory_records);
    // Files of one size may lie in different directories, so this waits for the merge; the
    // grouping below in turn needs the contents that it fills in.
    hash_files_sharing_a_size(check, thread_count, options.after_first_block);
    check.same_content = same_content_groups(check.files);
    return check;
}
