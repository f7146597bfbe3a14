/*
 * Runs the suspect scan over directory tables and compares the groups it returns, the report it
 * writes and the name it leaves on the status row. Lists of names or records become a table file,
 * which is loaded, indexed and scanned, and the report is parsed back into groups. Larger tables
 * are checked against a plain search by pairs of neighbours and under a limit on file size. The
 * helpers use bare file names, so each test first creates a TemporaryDirectory, and later scans in
 * it write the table anew.
 */
#include "dupefinder/suspect_scan.h"

#include "dupefinder/name_index.h"
#include "dupefinder/suspect_stretch.h"
#include "tests/dupefinder/table_fixture.h"
#include "tests/support/screen_text.h"
#include "tests/support/small_disk.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {
using Groups = std::vector<std::vector<std::string>>;

struct ScanResult {
    Groups groups; // the members' stored names, group by group, as the report lists them
    DupeGroups groups_found;
    TextScreen screen;
};

// The stored names of the groups' members, group by group.
Groups names_of(const DupeGroups& groups, const BoundTable& table)
{
    Groups names;
    for (std::size_t group = 0; group < group_count(groups); ++group) {
        names.emplace_back();
        for (std::uint32_t record : group_members(groups, group))
            names.back().emplace_back(field_text(table, record, DirectoryField::filename));
    }
    return names;
}

// Splits the report's lines at the separators. A separator stands behind every group, the last one
// included, so each opens a list for a group that may not come. Members are cut to the 8
// characters of the stored name, blanks included.
Groups groups_in_report(const std::string& bytes)
{
    Groups groups(1);
    // Every line after the header's own line end is a line end and the line.
    std::size_t start = bytes.find("\r\n");
    // The first line end closes the header; the next one leads the first member line. A report
    // with nothing behind its header has no second one and skips the loop.
    if (start != std::string::npos)
        start = bytes.find("\r\n", start + 2);
    while (start != std::string::npos) {
        start += 2;
        std::size_t end = bytes.find("\r\n", start);
        std::string line = bytes.substr(start, end == std::string::npos ? end : end - start);
        if (line == "    * * * * *")
            groups.emplace_back();
        else
            groups.back().push_back(line.substr(0, 8));
        start = end;
    }
    // Drops the list opened by the last separator or, in a report without groups, the one the
    // function began with, so that no groups gives an empty result.
    groups.pop_back();
    return groups;
}

// The report of the bound table's groups made by the scan on so many threads; true when it
// was finished.
bool scan_into_report(const BoundTable& table, MatchMode match_mode, int thread_count,
                      DupeGroups& groups, TextScreen& screen)
{
    fill_with_blanks(screen);
    StatusDisplay display = status_on_shared_screen(screen);
    std::optional<SuspectReport> report = create_report();
    write_report_header(*report, PrinterCodeSet::none, {1994, 3, 7});
    scan_for_suspects(table, build_name_index(table), match_mode, *report, groups, display,
                      thread_count);
    return finish_report(*report, PrinterCodeSet::none);
}

// The groups come back twice, as record numbers from the scan and as names parsed from the report,
// and the two are compared here for every caller. The table is written as BBS_DIRS.DBF but opened
// in lower case, so the loader has to find it whatever its letter case.
ScanResult scan_table(const std::vector<TestRecord>& records, MatchMode match_mode,
                      int thread_count = 1)
{
    write_table(records);
    BoundTable table;
    EXPECT_EQ(load_table("bbs_dirs.dbf", table), FatalError::none);
    ScanResult result;
    EXPECT_TRUE(
        scan_into_report(table, match_mode, thread_count, result.groups_found, result.screen));
    result.groups = groups_in_report(read_file("BBS_DIRS.DUP"));
    EXPECT_EQ(names_of(result.groups_found, table), result.groups);
    return result;
}

ScanResult scan_names(const std::vector<std::string>& names, MatchMode match_mode,
                      int thread_count = 1)
{
    std::vector<TestRecord> records;
    for (const std::string& name : names)
        records.push_back({.filename = name});
    return scan_table(records, match_mode, thread_count);
}

// A name blank-filled to its stored 8 characters.
std::string stored(std::string name)
{
    name.resize(8, ' ');
    return name;
}

struct MatchCase {
    const char* what;
    MatchMode match_mode;
    std::vector<std::string> names; // in record order
    std::vector<std::vector<std::string>> groups;
};

constexpr MatchMode full = MatchMode::full_name;
constexpr MatchMode short_names = MatchMode::short_name;

// The short mode cases fit a comparison of the first n characters, n being 6 less the leading
// blanks. A leading tab leaves n = 5, so the tab and ABCD are enough for a match. Six blanks leave
// n = 0, which ZZZ matches too; seven leave -1, and the whole name has to be equal. In the case of
// X1, X and a blank-led AB, name order is AB, X, X1: X joins through the key of AB, but X1 is then
// held against the key of X and stays out.
const MatchCase match_cases[] = {
    {"three equal names", full, {"SAME", "SAME", "SAME"}, {{"SAME", "SAME", "SAME"}}},
    {"A A B B", full, {"B", "A", "B", "A"}, {{"A", "A"}, {"B", "B"}}},
    {"letter case counts", full, {"readme", "README"}, {}},
    {"last character counts", full, {"ABCDEFGH", "ABCDEFGX"}, {}},
    {"six characters are not enough", full, {"ABCDEF", "ABCDEF1"}, {}},
    {"one record", full, {"ALONE"}, {}},
    {"all names differ", full, {"ONE", "TWO", "THREE"}, {}},
    {"blank names at the end", full, {"A", "", ""}, {{"", ""}}},
    {"a group ends where the next starts",
     full,
     {"A", "A", "B", "C", "C"},
     {{"A", "A"}, {"C", "C"}}},
    {"six shared characters",
     short_names,
     {"ABCDEFGH", "ABCDEF", "ABCDEF1"},
     {{"ABCDEF", "ABCDEF1", "ABCDEFGH"}}},
    {"short names match only themselves", short_names, {"ABC", "ABCD"}, {}},
    {"seven characters against another sixth", short_names, {"ABCDEFG", "ABCDEX"}, {}},
    {"short names identical", short_names, {"ABC", "ABC"}, {{"ABC", "ABC"}}},
    {"short mode keeps letter case", short_names, {"abcdef1", "ABCDEF2"}, {}},
    {"A A B B in short mode", short_names, {"B", "A", "B", "A"}, {{"A", "A"}, {"B", "B"}}},
    {"leading tab counts as blank",
     short_names,
     {"\tABCDEFG", "\tABCDxyz"},
     {{"\tABCDEFG", "\tABCDxyz"}}},
    {"n = 0 matches every name", short_names, {"ZZZ", "      AB"}, {{"      AB", "ZZZ"}}},
    {"the key is taken afresh from each member",
     short_names,
     {"X1", "X", "      AB"},
     {{"      AB", "X"}}},
    {"n below 0 takes the whole name",
     short_names,
     {"ZZZ", "       A", "       A"},
     {{"       A", "       A"}}},
    {"n below 0 matches no other name", short_names, {"       A", "       B"}, {}},
    {"all-blank names at the end", short_names, {"A", "", ""}, {{"", ""}}},
};

// Four threads have to give the same groups as one, even where the table has fewer records than
// threads.
TEST(SuspectScan, GroupsNeighboursThatMatchInTheirMode)
{
    TemporaryDirectory directory;
    for (const MatchCase& match_case : match_cases) {
        Groups expected;
        for (const auto& group : match_case.groups) {
            expected.emplace_back();
            for (const std::string& name : group)
                expected.back().push_back(stored(name));
        }
        for (int thread_count : {1, 4}) {
            SCOPED_TRACE(testing::Message() << match_case.what << " on " << thread_count);
            EXPECT_EQ(scan_names(match_case.names, match_case.match_mode, thread_count).groups,
                      expected);
        }
    }
}

TEST(SuspectScan, TheSameNameWithOtherExtensionsIsAGroupInBothModes)
{
    TemporaryDirectory directory;
    for (MatchMode match_mode : {full, short_names}) {
        scan_table({{.filename = "FILE", .ext = "ZIP"}, {.filename = "FILE", .ext = "ARJ"}},
                   match_mode);
        std::string report = read_file("BBS_DIRS.DUP");
        EXPECT_NE(report.find("\r\nFILE    .ZIP"), std::string::npos);
        EXPECT_NE(report.find("\r\nFILE    .ARJ"), std::string::npos);
    }
}

TEST(SuspectScan, MembersCarryTheirOwnValuesInRecordOrder)
{
    TemporaryDirectory directory;
    ScanResult result = scan_table({{.filename = "DUP", .dno = "  7", .directory = "GAMES"},
                                    {.filename = "OTHER"},
                                    {.filename = "DUP", .dno = " 42", .directory = "UTILS"}},
                                   full);
    EXPECT_EQ(result.groups_found.record_numbers, (std::vector<std::uint32_t>{0, 2}));
    std::string report = read_file("BBS_DIRS.DUP");
    std::size_t first = report.find("\r\nDUP     .ZIP    7  GAMES");
    std::size_t second = report.find("\r\nDUP     .ZIP   42  UTILS");
    // Both lines have to be found first: npos is the largest size_t, so a missing second line
    // would pass the comparison below.
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
}

TEST(SuspectScan, ShowsTheLatestMemberFollowedByEightBlanks)
{
    TemporaryDirectory directory;
    ScanResult result = scan_names({"ABCDEF1", "ABCDEF2", "ZULU"}, short_names);
    // Of the 17 cells read, the stored name takes 8, its one filling blank included, and the 9
    // behind it are blank. ABCDEF2 is the later member of the group; ZULU belongs to none and must
    // not appear.
    EXPECT_EQ(screen_text(result.screen, 17, 32, 17), "ABCDEF2          ");
    EXPECT_EQ(attribute_at(result.screen, 17, 32), 0x07);
}

TEST(SuspectScan, NoGroupLeavesTheScreenAlone)
{
    TemporaryDirectory directory;
    ScanResult result = scan_names({"ONE", "TWO"}, full);
    EXPECT_EQ(screen_text(result.screen, 17), std::string(80, ' '));
}

// The record numbers of each run of neighbours in name order whose names match, found a pair
// of neighbours at a time.
std::vector<std::vector<std::uint32_t>> runs_of_matching_neighbours(const BoundTable& table,
                                                                    MatchMode match_mode)
{
    NameIndex index = build_name_index(table);
    auto name_at = [&](std::size_t position) {
        return std::string_view(index.entries[position].name.data(), 8);
    };
    std::vector<std::vector<std::uint32_t>> runs;
    bool run_open = false;
    for (std::size_t position = 1; position < index.entries.size(); ++position) {
        // The key comes from the entry just before, not from the first of the run, so a run can go
        // on under a changed key.
        bool matches = name_matches(match_mode, match_key(match_mode, name_at(position - 1)),
                                    name_at(position));
        // The first matching pair of a run adds both its records, later pairs just their second
        // one. For A, A, A, B the pairs add two records, then one, and the pair A, B closes the
        // run.
        if (matches && !run_open)
            runs.push_back({index.entries[position - 1].record_number});
        if (matches)
            runs.back().push_back(index.entries[position].record_number);
        run_open = matches;
    }
    return runs;
}

// Enough records for the scan to give back the index's memory behind it on every number of
// threads.
TEST(SuspectScan, OnATableOfManyStretchesTheGroupsAreTheRunsOfMatchingNeighbours)
{
    TemporaryDirectory directory;
    std::vector<TestRecord> records = crowded_records(200000);
    for (MatchMode match_mode : {full, short_names}) {
        for (int thread_count : {1, 4, 15}) {
            SCOPED_TRACE(testing::Message() << "short names " << (match_mode == short_names)
                                            << " on " << thread_count);
            DupeGroups groups = scan_table(records, match_mode, thread_count).groups_found;
            // The table bound inside scan_table is gone by now, so the same file, still in the
            // directory, is bound again.
            BoundTable table;
            load_table("bbs_dirs.dbf", table);
            std::vector<std::vector<std::uint32_t>> runs =
                runs_of_matching_neighbours(table, match_mode);
            ASSERT_EQ(group_count(groups), runs.size());
            for (std::size_t group = 0; group < runs.size(); ++group) {
                std::span<const std::uint32_t> members = group_members(groups, group);
                ASSERT_EQ(std::vector<std::uint32_t>(members.begin(), members.end()), runs[group])
                    << "group " << group;
            }
        }
    }
}

// Groups of two to six members behind one another, a group of 3000 in the middle.
std::vector<std::string> names_of_many_groups()
{
    std::vector<std::string> names;
    // Groups 0 to 299 begin with G and groups 300 to 599 with I, so HUGE, though last in the file,
    // sorts between them. Sizes go from 2 for group 0 to 6 for group 4 and start again.
    for (int group = 0; group < 600; ++group) {
        char name[16];
        std::snprintf(name, sizeof name, "%c%06d", group < 300 ? 'G' : 'I', group);
        names.insert(names.end(), 2 + group % 5, name);
        names.push_back(std::string(name) + "X"); // no member
    }
    names.insert(names.end(), 3000, "HUGE");
    return names;
}

// Where each group's lines start in the report (at the line end before its first member),
// and the end of the last group's separator.
std::vector<std::size_t> group_starts_in(const std::string& report)
{
    std::vector<std::size_t> starts;
    std::size_t position = report.find("\r\n") + 2; // the header's line end
    bool group_open = false;
    for (; report.compare(position, 2, "\r\n") == 0; position = report.find("\r\n", position + 2)) {
        if (!group_open)
            starts.push_back(position);
        // A member line leaves the group open and a separator closes it, so a line counts as a
        // start when the header or a separator came before it.
        group_open =
            report.compare(position + 2, report_separator_line.size(), report_separator_line) != 0;
        // The last separator ends the file with no line end behind it. Without this stop the next
        // search would give npos, and compare would throw.
        if (position + 2 + report_separator_line.size() == report.size())
            break;
    }
    starts.push_back(report.size());
    return starts;
}

// The scan on so many threads and the report on a disk that holds limit_bytes a file, in a
// child: the groups found and the status row's names, as "groups members names".
std::string scan_on_a_small_disk(rlim_t limit_bytes, int thread_count)
{
    // What the child changes in memory does not reach the test, so the outcome travels through a
    // file. The exit code is 0 when the report failed as expected.
    int exit_code = exit_code_on_a_small_disk(limit_bytes, [&] {
        // Has to come before the report is written: by default a write past the file size limit
        // ends the process with SIGXFSZ, and no result would be left.
        report_oversized_writes_as_errors();
        BoundTable table;
        load_table("bbs_dirs.dbf", table);
        DupeGroups groups;
        TextScreen screen;
        bool finished = scan_into_report(table, MatchMode::full_name, thread_count, groups, screen);
        write_file("result", std::to_string(group_count(groups)) + " " +
                                 std::to_string(groups.record_numbers.size()) + " " +
                                 screen_text(screen, 17, 32, 20));
        return finished ? 1 : 0;
    });
    EXPECT_EQ(exit_code, 0) << "the report was finished";
    return read_file("result");
}

// A block that cannot be written ends the scan once the group it belongs to has been
// reported: the group whose lines hold the block's last byte is the last to be counted and
// shown, however far it goes on; nothing of the report is left.
TEST(SuspectScan, AFullDiskEndsTheScanAfterTheGroupWhoseBlockFailed)
{
    TemporaryDirectory directory;
    std::vector<std::string> names = names_of_many_groups();
    ScanResult whole = scan_names(names, full);
    std::vector<std::size_t> starts = group_starts_in(read_file("BBS_DIRS.DUP"));
    ASSERT_EQ(starts.size(), whole.groups.size() + 1);
    std::size_t huge = 300; // the group of 3000, after the groups of G names
    ASSERT_EQ(whole.groups[huge].size(), 3000u);
    for (std::size_t limit :
         {std::size_t{1024}, std::size_t{5000}, starts[huge] - 1500, starts[huge] + 100000,
          starts[huge + 1] - 200, starts.back() - 1000, starts.back() - 1}) {
        SCOPED_TRACE(limit);
        // The report goes out in blocks of report_buffer_bytes, and the first block that does not
        // fit whole is the one that fails; this is its last byte. With blocks of 4096 bytes, say,
        // a limit of 5000 has room for one, and the second ends at byte 4096 + 4095 = 8191.
        std::size_t failed_byte =
            limit / report_buffer_bytes * report_buffer_bytes + report_buffer_bytes - 1;
        std::size_t groups = 0;
        std::size_t members = 0;
        // A group counts, with all its members, if its first line begins at or before the failed
        // byte. When that byte lies past the report's end, as it can for the largest limits, all
        // groups count.
        while (groups < whole.groups.size() && starts[groups] <= failed_byte)
            members += whole.groups[groups++].size();
        std::string last_name = whole.groups[groups - 1].back();
        for (int thread_count : {1, 3, 15}) {
            SCOPED_TRACE(thread_count);
            EXPECT_EQ(scan_on_a_small_disk(limit, thread_count),
                      std::to_string(groups) + " " + std::to_string(members) + " " + last_name +
                          "        " + "    ");
            // The scan without a limit left its finished report here, so that one has to be gone
            // as well. Comparing the beginning of the name also finds a file with something added
            // to it.
            for (const auto& file : std::filesystem::directory_iterator("."))
                EXPECT_FALSE(file.path().filename().string().starts_with("BBS_DIRS.DUP"));
        }
    }
}
} // namespace
