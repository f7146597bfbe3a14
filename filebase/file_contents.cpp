/*
 * Finds files of equal content while reading as little as it can. The files are sorted by size,
 * and only sizes that occur under at least two names go further: their first parts are hashed, and
 * files are read whole only where that leaves the question open. Names that lead to one file on
 * disk are read once and share the content found. The FileNames spans point into the sorted list,
 * which must stay alive and unchanged through both passes. Afterwards the files with a content are
 * gathered into groups.
 */
#include "filebase/file_contents.h"

#include "filebase/parallel_jobs.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <tuple>

namespace {
constexpr std::size_t reading_buffer_bytes = 512 * 1024;

// One file on disk under all its names in check.files; the first is the one that is read.
using FileNames = std::span<const std::uint32_t>;

// The files of one size that go by at least two names.
struct SizeRun {
    std::uint64_t size_bytes = 0;
    std::vector<FileNames> files;
};

// Where each run of equal neighbours of the list begins, and the list's end.
template <typename Item, typename Same>
std::vector<std::size_t> run_starts(std::span<const Item> list, Same same)
{
    // Sizes 5, 5, 8 give the starts 0, 2 and the end 3, so each run reaches to the next entry. An
    // empty list gives only its end, 0, and so no runs.
    std::vector<std::size_t> starts;
    for (std::size_t position = 0; position < list.size(); ++position)
        if (position == 0 || !same(list[position - 1], list[position]))
            starts.push_back(position);
    starts.push_back(list.size());
    return starts;
}

// The runs of the list, each as a span.
template <typename Item, typename Same>
std::vector<std::span<const Item>> runs_of(std::span<const Item> list, Same same)
{
    // Only neighbours are compared, so the list must already be sorted by whatever same looks at.
    // The spans point into the caller's list.
    std::vector<std::size_t> starts = run_starts(list, same);
    std::vector<std::span<const Item>> runs;
    for (std::size_t run = 0; run + 1 < starts.size(); ++run)
        runs.push_back(list.subspan(starts[run], starts[run + 1] - starts[run]));
    return runs;
}

// The files' numbers by size, then by device and inode, so that the names of one size and
// of one file stand together.
std::vector<std::uint32_t> files_by_size(const std::vector<DiskFile>& files)
{
    std::vector<std::uint32_t> sorted(files.size());
    std::iota(sorted.begin(), sorted.end(), 0u);
    auto key = [&](std::uint32_t file) {
        const FileStamp& stamp = files[file].stamp;
        // The file number comes last to make every key different: the order is then fixed although
        // std::sort is not stable, and the names of one file stand in the order of check.files.
        return std::tuple(stamp.size_bytes, stamp.device, stamp.inode, file);
    };
    std::sort(sorted.begin(), sorted.end(),
              [&](std::uint32_t left, std::uint32_t right) { return key(left) < key(right); });
    return sorted;
}

std::vector<SizeRun> runs_of_shared_sizes(const std::vector<DiskFile>& files,
                                          std::span<const std::uint32_t> sorted)
{
    std::vector<SizeRun> runs;
    for (FileNames names : runs_of(sorted, [&](std::uint32_t left, std::uint32_t right) {
             return files[left].stamp.size_bytes == files[right].stamp.size_bytes;
         })) {
        // This counts names, not files on disk: one file under two hard links still makes a run,
        // so that both names can be given a content.
        if (names.size() < 2)
            continue;
        runs.push_back({files[names.front()].stamp.size_bytes,
                        runs_of(names, [&](std::uint32_t left, std::uint32_t right) {
                            return files[left].stamp.same_file(files[right].stamp);
                        })});
    }
    return runs;
}

// Reads each file of the list on the threads, its first part or its whole.
std::vector<ContentReading> read_files(const DiskCheck& check, const std::vector<FileNames>& list,
                                       ReadExtent extent, int thread_count,
                                       const AfterFirstBlock& after_first_block)
{
    std::vector<ContentReading> readings(list.size());
    // One buffer for each thread rather than each job, allocated by the first job that runs on the
    // thread and reused by its later ones.
    std::vector<std::vector<char>> buffers(static_cast<std::size_t>(thread_count));
    run_jobs(list.size(), thread_count, [&](std::size_t job, int thread) {
        std::vector<char>& buffer = buffers[static_cast<std::size_t>(thread)];
        if (buffer.empty())
            buffer.resize(reading_buffer_bytes);
        const DiskFile& file = check.files[list[job].front()];
        // The path is joined from the bytes as they are on disk; disk_file_path gives a form for
        // display, which need not open the file.
        readings[job] = read_content(check.directories[file.directory].path + "/" + file.name,
                                     file.stamp, extent, buffer, after_first_block);
    });
    return readings;
}

// Adds the bytes read and a notice for each file left out.
void account_for(DiskCheck& check, const std::vector<FileNames>& list,
                 const std::vector<ContentReading>& readings)
{
    // Run after all the jobs have ended, so the notices follow the order of the list and not that
    // of the threads. Bytes of a reading that failed are counted too.
    for (std::size_t job = 0; job < list.size(); ++job) {
        check.bytes_read += readings[job].bytes_read;
        if (!readings[job].hash)
            check.notices.push_back(disk_file_path(check, check.files[list[job].front()]) + ": " +
                                    readings[job].problem + "; left out of the content comparison");
    }
}

void give_content(DiskCheck& check, FileNames names, const ContentHash& content)
{
    for (std::uint32_t file : names)
        check.files[file].content = content;
}

// A run's files whose first parts agree with another name's, to be read whole; a file no
// larger than its first part has its content already. The readings are the run's own.
void take_first_parts(DiskCheck& check, const SizeRun& run,
                      std::span<const ContentReading> readings, std::vector<FileNames>& whole)
{
    // Places within the run, which index run.files and readings alike. A file without a hash drops
    // out here; account_for has already given its notice.
    std::vector<std::size_t> hashed;
    for (std::size_t file = 0; file < run.files.size(); ++file)
        if (readings[file].hash)
            hashed.push_back(file);
    // Up to 16,384 bytes the first part is the whole file, so its hash is already the final
    // content and no second read is needed.
    if (run.size_bytes <= first_part_bytes) {
        for (std::size_t file : hashed)
            give_content(check, run.files[file], *readings[file].hash);
        return;
    }
    // Brings equal hashes together, as runs_of needs.
    std::stable_sort(hashed.begin(), hashed.end(), [&](std::size_t left, std::size_t right) {
        return *readings[left].hash < *readings[right].hash;
    });
    for (std::span<const std::size_t> agreeing :
         runs_of(std::span<const std::size_t>(hashed), [&](std::size_t left, std::size_t right) {
             return *readings[left].hash == *readings[right].hash;
         })) {
        // A file under one name whose first part agrees with no other cannot share its content, so
        // it is not read again. One with several names is kept even when alone, because its own
        // names may form a group.
        if (agreeing.size() == 1 && run.files[agreeing.front()].size() == 1)
            continue;
        for (std::size_t file : agreeing)
            whole.push_back(run.files[file]);
    }
}
} // namespace

void hash_files_sharing_a_size(DiskCheck& check, int thread_count,
                               const AfterFirstBlock& after_first_block)
{
    std::vector<std::uint32_t> sorted = files_by_size(check.files);
    std::vector<SizeRun> runs = runs_of_shared_sizes(check.files, sorted);
    std::vector<FileNames> first_parts;
    for (const SizeRun& run : runs)
        first_parts.insert(first_parts.end(), run.files.begin(), run.files.end());
    std::vector<ContentReading> readings =
        read_files(check, first_parts, ReadExtent::first_part, thread_count, after_first_block);
    account_for(check, first_parts, readings);
    std::vector<FileNames> whole;
    std::size_t position = 0;
    // The readings lie in the order in which the runs were appended to first_parts, so position
    // moves on by each run's number of files to find that run's own part.
    for (const SizeRun& run : runs) {
        take_first_parts(check, run, std::span(readings).subspan(position, run.files.size()),
                         whole);
        position += run.files.size();
    }
    // The largest first, so that no thread is left with a large file at the end.
    std::stable_sort(whole.begin(), whole.end(), [&](FileNames left, FileNames right) {
        return check.files[left.front()].stamp.size_bytes >
               check.files[right.front()].stamp.size_bytes;
    });
    std::vector<ContentReading> whole_readings =
        read_files(check, whole, ReadExtent::whole_file, thread_count, after_first_block);
    account_for(check, whole, whole_readings);
    // A file read whole without success keeps no content and so joins no group, even though its
    // first part agreed.
    for (std::size_t file = 0; file < whole.size(); ++file)
        if (whole_readings[file].hash)
            give_content(check, whole[file], *whole_readings[file].hash);
}

std::vector<SameContentGroup> same_content_groups(const std::vector<DiskFile>& files)
{
    std::vector<std::uint32_t> hashed;
    // Empty files all hold the same content, which would say nothing about them, so they are left
    // out.
    for (std::uint32_t file = 0; file < files.size(); ++file)
        if (files[file].content && files[file].stamp.size_bytes > 0)
            hashed.push_back(file);
    auto key = [&](std::uint32_t file) {
        return std::tuple(*files[file].content, files[file].stamp.size_bytes);
    };
    std::stable_sort(hashed.begin(), hashed.end(), [&](std::uint32_t left, std::uint32_t right) {
        return key(left) < key(right);
    });
    std::vector<SameContentGroup> groups;
    for (std::span<const std::uint32_t> members : runs_of(
             std::span<const std::uint32_t>(hashed),
             [&](std::uint32_t left, std::uint32_t right) { return key(left) == key(right); })) {
        // Names are compared in upper case, so A.ZIP and a.zip count as one name. A run whose
        // names all agree is passed over, and so is a run of a single file, which trivially agrees
        // with itself.
        std::string first_name = upper_case_name(files[members.front()].name);
        if (std::all_of(members.begin(), members.end(), [&](std::uint32_t file) {
                return upper_case_name(files[file].name) == first_name;
            }))
            continue;
        groups.push_back({*files[members.front()].content,
                          files[members.front()].stamp.size_bytes,
                          {members.begin(), members.end()}});
    }
    // The runs come in the order of their hashes. The stable sort above kept each group's files
    // ascending, so the front is its lowest number, and as no file is in two groups the order is
    // fixed.
    std::sort(groups.begin(), groups.end(),
              [](const SameContentGroup& left, const SameContentGroup& right) {
                  return left.files.front() < right.files.front();
              });
    return groups;
}
