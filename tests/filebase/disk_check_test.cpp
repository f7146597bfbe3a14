/*
 * Checks the comparison of listed records with the files in the mapped directories.
 * PlantedFileBase sets up a map, records and files that belong together, and the expected lists
 * depend on all three. Results that hinge on an unreadable directory are computed in a child
 * process that gives up root and sends back only text, which lines_of splits for the comparison.
 * Two more tests plant their own files: one for the matching of names, one for a crowded file base
 * whose results must not vary with the number of threads.
 */
#include "filebase/disk_check.h"

#include "filebase/disk_csv.h"
#include "filebase/member_on_disk.h"
#include "tests/filebase/file_base_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

namespace {
using testing::ElementsAre;

// Areas with one finding of every class planted in them, a shared directory, a case clash,
// a FIFO, a symbolic link and directories that cannot be read; records of an area that is
// not mapped; and files of one content under different names.
const std::string planted_map = "# The planted file base\n"
                                "\n"
                                "1\tup\tup/up.lst\tUploads of the week\n"
                                "2\tgames\n"
                                "3/NEWS\tshared\n"
                                "3/OLD NEWS\tshared/\n"
                                "4\tcdrom\n"
                                "5\tlocked\n"
                                "6\tmnt\n"
                                "7\tnotadir\n";

// LOST.ZIP has no file, and BIGGER.ZIP is listed with 500 bytes but planted with 600. A size of
// n/a cannot be compared, so NOSIZE.ZIP gives no finding. GONE.ZIP is in area 9, which the map
// does not have, and gives none either.
const std::vector<TestListing> planted_listings = {
    {"GOOD.ZIP", 1, "UPLOADS", "100"},   {"LOST.ZIP", 1, "UPLOADS", "10"},
    {"BIGGER.ZIP", 1, "UPLOADS", "500"}, {"README.TXT", 1, "UPLOADS", "30"},
    {"PIPE.DAT", 1, "UPLOADS", "1"},     {"LINK.ZIP", 1, "UPLOADS", "100"},
    {"SUBDIR", 1, "UPLOADS", "0"},       {"LONGFILE.ZIP", 1, "UPLOADS", "70"},
    {"NOSIZE.ZIP", 1, "UPLOADS", "n/a"}, {"DOOM.ZIP", 2, "GAMES", "100"},
    {"QUAKE.ZIP", 2, "GAMES", "40"},     {"A.TXT", 3, "NEWS", "11"},
    {"B.TXT", 3, "OLD NEWS", "12"},      {"X.ZIP", 4, "CDROM", "1"},
    {"Y.ZIP", 5, "LOCKED", "1"},         {"Z.ZIP", 6, "MOUNT", "1"},
    {"W.ZIP", 7, "FILE", "1"},           {"GONE.ZIP", 9, "UNMAPPED", "1"},
};

void plant_file_base()
{
    // When the tests run as root the check runs as nobody, who must be able to enter this
    // directory.
    chmod(".", 0755);
    // up must come before up/subdir. cdrom is not made, so area 4 has no directory, and mnt stays
    // empty.
    for (const char* directory : {"up", "up/subdir", "games", "shared", "locked", "mnt"})
        make_directory(directory);
    write_file("up/good.zip", pseudo_random_bytes(1, 100));
    write_file("up/bigger.zip", pseudo_random_bytes(2, 600));
    // The two names differ only in case, so README.TXT has no single match. Their contents are
    // equal, yet the expected same-content groups do not include them.
    write_file("up/readme.txt", pseudo_random_bytes(3, 30));
    write_file("up/README.TXT", pseudo_random_bytes(3, 30));
    mkfifo("up/pipe.dat", 0644);
    // The target has the listed size of 100, but the link is reported and not followed.
    symlink("good.zip", "up/link.zip");
    // The size is the 70 listed for LONGFILE.ZIP, but disk names are not shortened to eight
    // characters, so this file is an orphan and the record is missing its file.
    write_file("up/longfilename.zip", pseudo_random_bytes(4, 70));
    write_file("up/nosize.zip", pseudo_random_bytes(5, 50));
    // The same seed and size as for nosize.zip make these two a same-content group; good.zip and
    // doom.zip are the other.
    write_file("up/extra.arj", pseudo_random_bytes(5, 50));
    // Description files, hidden files and the listing that the map names for the area are not
    // counted as orphans.
    for (const char* passed_over : {"up/FILES.BBS", "up/file_id.diz", "up/DESCRIPT.ION",
                                    "up/BBS_NOTE.TXT", "up/.hidden", "up/up.lst"})
        write_file(passed_over, "a description\r\n");
    // A FIFO that no record names gives no finding, unlike pipe.dat, which is listed.
    mkfifo("up/other.fifo", 0644);
    write_file("games/doom.zip", pseudo_random_bytes(1, 100));
    write_file("games/quake.zip", pseudo_random_bytes(6, 40));
    write_file("shared/a.txt", pseudo_random_bytes(7, 11));
    write_file("shared/b.txt", pseudo_random_bytes(8, 12));
    write_file("shared/c.txt", pseudo_random_bytes(9, 13));
    write_file("locked/y.zip", "y");
    // The file inside is written first, since mode 0 shuts out an owner who is not root. Under
    // root the directory gets 0700, which closes it to nobody, the user the check then runs as.
    chmod("locked", geteuid() == 0 ? 0700 : 0);
    write_file("notadir", "a file where a directory should be");
}

// The planted file base in the test's temporary directory, with its map and records.
class PlantedFileBase : public testing::Test {
  protected:
    PlantedFileBase()
    {
        plant_file_base();
        map = area_map_of(planted_map);
    }

    // Declared first, so it exists before anything is planted and is destroyed after the other
    // members.
    TemporaryDirectory directory;
    AreaMap map;
    ListedRecords listed{planted_listings};
};

// The findings, then a line "--", the notices, a line "--" and the same-content groups by
// their paths, one line a group.
std::string check_summary(const DiskCheck& check, const AreaMap& map)
{
    std::ostringstream summary;
    for (const std::string& line : finding_lines(check, map))
        summary << line << "\n";
    summary << "--\n";
    for (const std::string& notice : check.notices)
        summary << notice << "\n";
    summary << "--\n";
    for (const SameContentGroup& group : check.same_content) {
        for (std::uint32_t file : group.files)
            summary << disk_file_path(check, check.files[file]) << " ";
        summary << "\n";
    }
    return summary.str();
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // Only the line feed is taken off, so lines of CSV text keep their carriage return.
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(PlantedFileBase, EachClassIsFoundWhereItWasPlantedAndNowhereElse)
{
    std::string summary = output_as_nobody(
        [&] { return check_summary(check_files_on_disk(map, listed.records()), map); });
    // Findings are ordered by class, then area, then name. c.txt lies in the directory of both
    // 3/NEWS and 3/OLD NEWS and is reported once, under the first. An area that is unavailable
    // gives one finding and one notice, and its records, such as Y.ZIP, are not called missing.
    EXPECT_THAT(
        lines_of(summary),
        ElementsAre(
            "missing 1 LONGFILE.ZIP", "missing 1 LOST.ZIP", "orphan 1 extra.arj",
            "orphan 1 longfilename.zip", "orphan 3/NEWS c.txt", "size-mismatch 1 BIGGER.ZIP",
            "ambiguous 1 README.TXT", "not-a-file 1 LINK.ZIP", "not-a-file 1 PIPE.DAT",
            "not-a-file 1 SUBDIR", "unavailable 4", "unavailable 5", "unavailable 6",
            "unavailable 7", "--",
            "./cdrom: No such file or directory; area 4 is not checked, and none of its files "
            "counts as missing or orphan",
            "./locked: Permission denied; area 5 is not checked, and none of its files counts as "
            "missing or orphan",
            "./mnt: the directory is empty: is its disk mounted?; area 6 is not checked, and none "
            "of its files counts as missing or orphan",
            "./notadir: Not a directory; area 7 is not checked, and none of its files counts as "
            "missing or orphan",
            "--", "./up/extra.arj ./up/nosize.zip ", "./up/good.zip ./games/doom.zip "));
}

TEST_F(PlantedFileBase, FindingsCarryTheirSizesPathsAndWhatIsWrong)
{
    std::string csv = output_as_nobody([&] {
        std::string rows;
        write_disk_csv_rows(check_files_on_disk(map, listed.records()), map,
                            [&](std::string_view row) { rows += row; });
        return rows;
    });
    // A missing file has no disk size and an orphan no listed size. The area name is the map's
    // full name where there is one, as for area 1, else the table's name, as for CDROM. README.TXT
    // has two candidates, so its path shows the listed name and the detail gives both.
    EXPECT_THAT(
        lines_of(csv),
        ElementsAre(
            "class,area_key,area_name,name,listed_size,disk_size,path,detail\r",
            "missing,1,Uploads of the week,LONGFILE.ZIP,70,,./up/LONGFILE.ZIP,\r",
            "missing,1,Uploads of the week,LOST.ZIP,10,,./up/LOST.ZIP,\r",
            "orphan,1,Uploads of the week,extra.arj,,50,./up/extra.arj,\r",
            "orphan,1,Uploads of the week,longfilename.zip,,70,./up/longfilename.zip,\r",
            "orphan,3/NEWS,NEWS,c.txt,,13,./shared/c.txt,\r",
            "size-mismatch,1,Uploads of the week,BIGGER.ZIP,500,600,./up/bigger.zip,\r",
            "ambiguous,1,Uploads of the week,README.TXT,30,,./up/README.TXT,names on disk: "
            "README.TXT readme.txt\r",
            "not-a-file,1,Uploads of the week,LINK.ZIP,100,,./up/link.zip,a symbolic link\r",
            "not-a-file,1,Uploads of the week,PIPE.DAT,1,,./up/pipe.dat,a FIFO\r",
            "not-a-file,1,Uploads of the week,SUBDIR,0,,./up/subdir,a directory\r",
            "unavailable,4,CDROM,,,,./cdrom,No such file or directory\r",
            "unavailable,5,LOCKED,,,,./locked,Permission denied\r",
            "unavailable,6,MOUNT,,,,./mnt,the directory is empty: is its disk mounted?\r",
            "unavailable,7,FILE,,,,./notadir,Not a directory\r"));
}

TEST_F(PlantedFileBase, ASharedDirectoryIsReadOnceForAllItsAreas)
{
    DiskCheck check = check_files_on_disk(map, listed.records());
    std::vector<std::string> shared;
    for (const CheckedDirectory& checked : check.directories)
        if (is_shared(checked))
            shared.push_back(checked.path + " " + std::to_string(checked.areas.size()));
    EXPECT_THAT(shared, ElementsAre("./shared 2"));
    std::size_t shared_files = 0;
    for (const DiskFile& file : check.files)
        shared_files += check.directories[file.directory].path == "./shared";
    // a.txt, b.txt and c.txt count once each; reading the directory again for its second area
    // would give 6.
    EXPECT_EQ(shared_files, 3u);
}

TEST_F(PlantedFileBase, RecordsFindTheirFilesOnlyWhereOneRegularFileMatches)
{
    std::string found = output_as_nobody([&] {
        DiskCheck check = check_files_on_disk(map, listed.records());
        std::string lines;
        // Records keep the order of planted_listings, so one index serves both. The pointer is
        // null for a record without a single regular file: README.TXT has two candidates, while
        // BIGGER.ZIP is found in spite of its wrong size.
        for (std::uint32_t record = 0; record < planted_listings.size(); ++record)
            if (const DiskFile* file = disk_file_of_record(check, record))
                lines += planted_listings[record].name + " " + disk_file_path(check, *file) + "\n";
        return lines;
    });
    EXPECT_THAT(lines_of(found),
                ElementsAre("GOOD.ZIP ./up/good.zip", "BIGGER.ZIP ./up/bigger.zip",
                            "NOSIZE.ZIP ./up/nosize.zip", "DOOM.ZIP ./games/doom.zip",
                            "QUAKE.ZIP ./games/quake.zip", "A.TXT ./shared/a.txt",
                            "B.TXT ./shared/b.txt"));
}

// The names of everything in the tree with its size and last change, to see that the check
// leaves the tree as it found it.
std::vector<std::string> tree_state(const std::string& root)
{
    std::vector<std::string> state;
    // Without this option an unreadable ./locked would end the walk with an exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::skip_permission_denied)) {
        struct stat status {};
        // lstat looks at a link itself and not at its target. Access times are left out of the
        // state, since reading may change them.
        lstat(entry.path().c_str(), &status);
        state.push_back(entry.path().string() + " " + std::to_string(status.st_size) + " " +
                        std::to_string(status.st_mtim.tv_nsec) + " " +
                        std::to_string(status.st_ctim.tv_nsec));
    }
    // The order in which a directory is walked is unspecified, so only sorted lists can be
    // compared.
    std::sort(state.begin(), state.end());
    return state;
}

TEST_F(PlantedFileBase, LeavesTheAreaDirectoriesAsItFoundThem)
{
    std::vector<std::string> before = tree_state(".");
    check_files_on_disk(map, listed.records());
    EXPECT_EQ(tree_state("."), before);
}

TEST(DiskCheck, ADiskNameMatchesTheListedNameUpperCasedAndNeverAShortenedOne)
{
    struct Case {
        std::string disk_name;
        std::string listed;
        bool matches;
    };
    // "PKZ204G." keeps its dot and so differs from PKZ204G, and neither a ninth character nor a
    // fourth one in the extension is cut off. A listed name in lower case matches too.
    const Case cases[] = {
        {"pkz204g.exe", "PKZ204G.EXE", true},
        {"Pkz204G.Exe", "PKZ204G.EXE", true},
        {"PKZ204G", "PKZ204G", true},
        {"PKZ204G.", "PKZ204G", false},
        {"pkz204g.ex", "PKZ204G.EXE", false},
        {"longname.zip", "LONGNAME.ZIP", true},
        {"longnamex.zip", "LONGNAME.ZIP", false},
        {"file.tgz2", "FILE.TGZ", false},
        {"file.zip", "file.zip", true},
        {"a b.zip", "A B.ZIP", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disk_name + " " + c.listed);
        TemporaryDirectory directory;
        make_directory("area");
        write_file("area/" + c.disk_name, "x");
        AreaMap map = area_map_of("1\tarea\n");
        ListedRecords listed({{c.listed, 1, "UPLOADS", "1"}});
        DiskCheck check = check_files_on_disk(map, listed.records());
        // A match leaves neither a missing file nor an orphan; a mismatch leaves both, the record
        // without its file and the file without a record.
        EXPECT_EQ(findings_of_class(check, FindingClass::missing).empty(), c.matches);
        EXPECT_EQ(findings_of_class(check, FindingClass::orphan).empty(), c.matches);
    }
}

// A file base of many areas whose files share sizes, first parts and contents in every way,
// under the same names and others.
void plant_crowded_file_base(std::string& map_text, std::vector<TestListing>& listings)
{
    for (int area = 1; area <= 6; ++area) {
        std::string name = "area" + std::to_string(area);
        make_directory(name);
        map_text += std::to_string(area) + "\t" + name + "\n";
        for (int file = 0; file < 60; ++file) {
            // This number decides both size and bytes, so equal numbers mean equal files: file 0
            // of area 1 and file 37 of area 2 both give 60 and have 20000 bytes. The numbers 1 and
            // 8 both give 101 bytes, but with different contents.
            int content = (area * 60 + file) % 97;
            std::size_t size = content % 3 == 0 ? 20000 + content % 5 : 100 + content % 7;
            std::string bytes = pseudo_random_bytes(static_cast<std::uint64_t>(content), size);
            // The large files all begin with the same 16384 bytes, so those of equal size can
            // differ only after them.
            if (size >= 20000)
                bytes.replace(0, 16384, pseudo_random_bytes(0, 16384));
            std::string file_name = "f" + std::to_string(file) + ".zip";
            write_file(name + "/" + file_name, bytes);
            if (file % 7 != 0)
                listings.push_back({file_name, area, "AREA", std::to_string(size)});
        }
    }
}

TEST(DiskCheck, AllCoresGiveTheSameResultsAsOneCore)
{
    TemporaryDirectory directory;
    std::string map_text;
    std::vector<TestListing> listings;
    plant_crowded_file_base(map_text, listings);
    AreaMap map = area_map_of(map_text);
    ListedRecords listed(listings);
    auto results = [&](int thread_count) {
        DiskCheck check = check_files_on_disk(map, listed.records(), {thread_count, {}});
        EXPECT_FALSE(check.same_content.empty());
        std::string text = check_summary(check, map);
        write_disk_csv_rows(check, map, [&](std::string_view row) { text += row; });
        for (const DiskFile& file : check.files)
            text += disk_file_path(check, file) + " " +
                    (file.content ? content_hex(*file.content) : "-") + "\n";
        // The bytes read are part of the result, so a thread count that made the check read more
        // or less would fail too.
        return text + std::to_string(check.bytes_read);
    };
    std::string one_core = results(1);
    for (int thread_count : {2, 4, 15})
        EXPECT_EQ(results(thread_count), one_core) << thread_count << " threads";
}
} // namespace
