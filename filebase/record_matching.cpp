/*
 * Pairs the records of one directory with its scanned entries and turns what does not fit into
 * findings. match_directory first lets each record claim entries through RecordMatcher, which
 * notes the claims in a list parallel to the scan. Only then does it walk the entries, since an
 * orphan is known only when no record is left to claim it. That walk numbers the regular files,
 * and a last pass turns the entry numbers in record_files into those file numbers.
 */
#include "filebase/record_matching.h"

#include "filebase/utf8_text.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>

namespace {
constexpr std::array<std::string_view, 3> description_file_names = {"FILES.BBS", "FILE_ID.DIZ",
                                                                    "DESCRIPT.ION"};
constexpr std::string_view program_file_prefix = "BBS_";
// Stays in record_files for a record without a file, where it is read as no_disk_file, so the two
// must have one value.
constexpr std::int32_t no_entry = -1;

// One directory's entries as the records find them. Owned by match_directory.
struct EntryUse {
    std::int32_t listing_area = -1; // the area of the first record that lists it
    std::int32_t file = no_entry;   // its DiskFile, for a regular file that is one
};

struct DirectoryListings {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> identities; // device, inode
};

// The device and inode of each listing that the directory's areas name and that exists.
DirectoryListings listings_of(const AreaMap& map, const CheckedDirectory& directory)
{
    DirectoryListings listings;
    for (std::uint32_t area : directory.areas) {
        struct stat status {};
        const std::optional<std::string>& listing = map.areas[area].listing;
        // stat follows links, so a listing named through a link is known by the file it leads to.
        if (listing && stat(listing->c_str(), &status) == 0)
            listings.identities.emplace_back(status.st_dev, status.st_ino);
    }
    return listings;
}

bool is_passed_over(const DirectoryEntry& entry, const DirectoryListings& listings)
{
    if (entry.upper_name.starts_with('.') || entry.upper_name.starts_with(program_file_prefix) ||
        std::find(description_file_names.begin(), description_file_names.end(), entry.upper_name) !=
            description_file_names.end())
        return true;
    // A listing is known by device and inode, so it is passed over under whatever name it has in
    // this directory.
    std::pair<std::uint64_t, std::uint64_t> identity{entry.stamp.device, entry.stamp.inode};
    return std::find(listings.identities.begin(), listings.identities.end(), identity) !=
           listings.identities.end();
}

std::string path_in(const CheckedDirectory& directory, std::string_view name)
{
    return displayable_utf8(directory.path + "/" + std::string(name));
}

std::string names_on_disk(std::span<const DirectoryEntry> entries)
{
    std::string names = "names on disk:";
    for (const DirectoryEntry& entry : entries)
        names += " " + displayable_utf8(entry.name);
    return names;
}

// The finding of a record, if any, and the entry it lists.
struct RecordMatcher {
    const MatchInput& input;
    const CheckedDirectory& directory;
    const DirectoryScan& scan;
    std::vector<EntryUse>& uses;
    std::vector<Finding>& findings;

    void mark_listed(const DirectoryEntry& entry, std::int32_t area)
    {
        // The entry's place is taken from its address, so it must be an element of scan.entries
        // and not a copy.
        EntryUse& use = uses[&entry - scan.entries.data()];
        // The first record to list an entry gives it its area; later ones change nothing.
        if (use.listing_area < 0)
            use.listing_area = area;
    }

    // The entry that is the record's file, or no_entry.
    std::int32_t match(std::uint32_t record, std::int32_t area)
    {
        const ListedFile& listed = input.records[record];
        std::string name = listed_name(listed);
        // Starts as missing, with the path the listed name would have; the steps below change it
        // as more is known, and it is dropped when the file fits.
        Finding finding{FindingClass::missing,
                        static_cast<std::uint32_t>(area),
                        record,
                        name,
                        listed_size_bytes(listed.size),
                        std::nullopt,
                        path_in(directory, name),
                        {}};
        std::span<const DirectoryEntry> named = entries_named(scan, upper_case_name(name));
        // Each matching name is marked, even when there are several, so that none of an ambiguous
        // set turns up as an orphan too.
        for (const DirectoryEntry& entry : named)
            mark_listed(entry, area);
        if (named.size() != 1) {
            if (!named.empty()) {
                finding.finding_class = FindingClass::ambiguous;
                finding.detail = names_on_disk(named);
            }
            findings.push_back(std::move(finding));
            return no_entry;
        }
        const DirectoryEntry& entry = named.front();
        finding.path = path_in(directory, entry.name);
        if (entry.kind != NodeKind::regular_file) {
            finding.finding_class = FindingClass::not_a_file;
            finding.detail = entry_kind_text(entry.kind);
            findings.push_back(std::move(finding));
            return no_entry;
        }
        finding.disk_size = entry.stamp.size_bytes;
        // A listed size that is no number raises no finding, and a mismatch still leaves the
        // record its file.
        if (finding.listed_size && *finding.listed_size != entry.stamp.size_bytes) {
            finding.finding_class = FindingClass::size_mismatch;
            findings.push_back(std::move(finding));
        }
        return static_cast<std::int32_t>(&entry - scan.entries.data());
    }
};

Finding orphan_finding(const CheckedDirectory& directory, const DirectoryEntry& entry)
{
    // An orphan has no record to name its area, so it goes to the directory's first one.
    return {FindingClass::orphan,
            directory.areas.front(),
            std::nullopt,
            displayable_utf8(entry.name),
            std::nullopt,
            entry.stamp.size_bytes,
            path_in(directory, entry.name),
            {}};
}
} // namespace

DirectoryMatch match_directory(const MatchInput& input, const CheckedDirectory& directory,
                               std::uint32_t directory_index,
                               std::span<const std::uint32_t> directory_records,
                               const DirectoryScan& scan, std::span<std::int32_t> record_files)
{
    DirectoryMatch result;
    std::vector<EntryUse> uses(scan.entries.size());
    RecordMatcher matcher{input, directory, scan, uses, result.findings};
    for (std::uint32_t record : directory_records)
        record_files[record] = matcher.match(record, input.record_areas[record]);
    DirectoryListings listings = listings_of(input.map, directory);
    for (std::size_t index = 0; index < scan.entries.size(); ++index) {
        const DirectoryEntry& entry = scan.entries[index];
        EntryUse& use = uses[index];
        bool listed = use.listing_area >= 0;
        // Only unlisted files can be passed over: a FILES.BBS that a record lists still gets a
        // DiskFile.
        if (entry.kind != NodeKind::regular_file || (!listed && is_passed_over(entry, listings)))
            continue;
        if (!listed)
            result.findings.push_back(orphan_finding(directory, entry));
        use.file = static_cast<std::int32_t>(result.files.size());
        result.files.push_back(
            {directory_index,
             listed ? static_cast<std::uint32_t>(use.listing_area) : directory.areas.front(),
             entry.name, entry.stamp, listed, std::nullopt});
    }
    // With the listed files A.ZIP and B.ZIP as entries 0 and 2 and a subdirectory as entry 1, a
    // record of B.ZIP goes from entry 2 to file 1.
    for (std::uint32_t record : directory_records)
        if (record_files[record] != no_entry)
            record_files[record] = uses[record_files[record]].file;
    return result;
}
