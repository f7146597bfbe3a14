// The program pairscan writing a prune plan over a board planted in a temporary directory:
// copies of one content, names alike with other contents, a copy not on disk, a protected
// area, two areas that share a directory and listings of every kind, read back with
// nlohmann-json.
#include "tests/dupefinder/pairscan_runner.h"
#include "tests/dupefinder/table_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <filesystem>
#include <map>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Area 1 lists its files in the listing that the map names, area 2 in DIR2 of the listing
// directory, area 3 (protected) in its directory's files.bbs; area 4 shares area 2's directory
// and has no listing.
const std::string board_map = "1\tup\tup/FILES.BBS\tUploads\n"
                              "2\tgames\t\tGames\n"
                              "3\tsafe\n"
                              "4\tgames/\n";

const std::string games_listing = "Games of the board\r\n"
                                  "GOOD.ZIP       100  12-31-93  A good file\r\n"
                                  "                              with a second line\r\n"
                                  "\t\t\t\t\tand a third\r\n"
                                  "BIG.ZIP      40000  12-31-93  Big\r\n"
                                  "HUGE.ZIP     40000  12-31-93  Huge\r\n"
                                  "LOST.ZIP        10  12-31-93  Lost\r\n"
                                  "NAME.ZIP        50  12-31-93  Name\r\n"
                                  "SHARE.ZIP       20  12-31-93  Shared\r\n";

// Plants seven names, each of which brings about a different outcome in the plan. Every path is
// relative, so a test must have its TemporaryDirectory before it calls this. The table, the map,
// the files and the listings depend on each other: a change to one size or line moves the expected
// totals, line numbers and reasons below.
void plant_board()
{
    std::vector<TestRecord> records;
    // Area 3 gets a copy of this name alone, so GOOD.ZIP is the one group that has both a removal
    // and a protected copy.
    for (const char* area : {"1", "2", "3"})
        records.push_back(listed("GOOD", "ZIP", area, "AREA", "100"));
    for (const char* area : {"1", "2"}) {
        records.push_back(listed("BIG", "ZIP", area, "AREA", "40000"));
        records.push_back(listed("HUGE", "ZIP", area, "AREA", "40000"));
        // Listed in both areas, but a file is planted under games only: the copy of area 1 is the
        // one not on disk, and the kept copy has to come from area 2.
        records.push_back(listed("LOST", "ZIP", area, "AREA", "10"));
        records.push_back(listed("NAME", "ZIP", area, "AREA", "50"));
        records.push_back(listed("EXTRA", "ZIP", area, "AREA", "30"));
    }
    // Areas 2 and 4 both lead to games, so these two records stand for one file. Removing the
    // "second copy" would delete the kept one.
    records.push_back(listed("SHARE", "ZIP", "2", "AREA", "20"));
    records.push_back(listed("SHARE", "ZIP", "4", "AREA", "20"));
    write_table(records);
    write_file("BBS_AREAS.MAP", board_map);
    for (const char* directory : {"up", "games", "safe"})
        fs::create_directory(directory);
    // The table holds the names in capitals while two of these files are in small letters, so the
    // program has to match without regard to case and still report each path as it is spelled on
    // disk.
    for (const char* path : {"up/good.zip", "games/GOOD.ZIP", "safe/good.zip"})
        write_file(path, std::string(100, 'a'));
    write_file("up/big.zip", std::string(40000, 'b'));
    write_file("games/big.zip", std::string(40000, 'b'));
    // One first part, other last bytes: only the whole files tell them apart.
    write_file("up/huge.zip", std::string(39999, 'h') + "1");
    write_file("games/huge.zip", std::string(39999, 'h') + "2");
    write_file("games/lost.zip", std::string(10, 'l'));
    // Equal name and equal size, 50 bytes, with other bytes: the size alone must not make these
    // two count as copies.
    write_file("up/name.zip", std::string(50, 'n'));
    write_file("games/name.zip", std::string(50, 'm'));
    write_file("games/share.zip", std::string(20, 's'));
    // Both files have the same content, so nothing but the entry missing from DIR2 keeps the copy
    // of area 2 from being removed.
    write_file("up/extra.zip", std::string(30, 'x'));
    write_file("games/extra.zip", std::string(30, 'x'));
    write_file("up/FILES.BBS", "GOOD.ZIP 100 A good file\nBIG.ZIP 40000 Big\nHUGE.ZIP 40000 Huge\n"
                               "LOST.ZIP 10 Lost\nNAME.ZIP 50 Name\nEXTRA.ZIP 30 Extra\n");
    write_file("DIR2", games_listing);
    // The map names no listing for area 3, so this one is found by its name in the area's own
    // directory.
    write_file("safe/files.bbs", "GOOD.ZIP 100 The protected copy\n");
}

// The order matters to the test of the recorded command line: --protect=3 is element 4 here and
// element 5 there, after the program's own name.
const std::vector<std::string> plan_arguments = {"PW7", "--areas=BBS_AREAS.MAP",
                                                 "--plan=BBS_PLAN.JSON", "--plan-text=BBS_PLAN.TXT",
                                                 "--protect=3"};

// Gives two lowercase digits for each byte, high half first, the form in which the plan holds the
// bytes of an entry line: "GO" becomes "474f".
std::string hex_of(std::string_view bytes)
{
    std::string hex;
    // The bytes are taken as unsigned because a plain char above 0x7F can be negative, and its
    // shifted value would then index before the start of the digits.
    for (unsigned char byte : bytes) {
        constexpr char digits[] = "0123456789abcdef";
        hex += digits[byte >> 4];
        hex += digits[byte & 0xf];
    }
    return hex;
}

// Indexes copies of the groups by name so that the tests do not depend on their order in the plan.
// Two groups of one name would fall together into one element, which the count of groups checked
// by the first test would show.
std::map<std::string, json> groups_by_name(const json& plan)
{
    std::map<std::string, json> groups;
    for (const json& group : plan["groups"])
        groups[group["name"]] = group;
    return groups;
}

// What the plan decided of each copy other than the kept one: "remove", or the review's
// reason, by area key.
std::map<std::string, std::string> decisions(const json& group)
{
    std::map<std::string, std::string> decided;
    // The reason is read only where the action is not "remove". Both branches give a std::string,
    // since a json value and a string would not make one conditional expression of the intended
    // type.
    for (const json& action : group["actions"])
        decided[action["area_key"]] = action["action"] == "remove"
                                          ? std::string("remove")
                                          : action["reason"].get<std::string>();
    return decided;
}

struct GroupCase {
    std::string name;
    std::string kept_path; // from the listing directory
    // Holds every copy but the kept one. The whole map is compared, so an action too many fails
    // the test just as a missing one does.
    std::map<std::string, std::string> decided;
};

TEST(PairscanPlan, RemovesOnlyCopiesOfTheKeptContentAndLeavesEveryOtherForReview)
{
    TemporaryDirectory directory;
    plant_board();
    ProgramRun run = run_pairscan(plan_arguments);
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    json plan = json::parse(read_file("BBS_PLAN.JSON"));
    // The plan holds absolute paths, so the expected ones are built from the working directory.
    std::string here = fs::current_path();
    EXPECT_EQ(plan["format"], "pairscan-prune-plan");
    EXPECT_EQ(plan["version"], 1);
    // One more than the arguments passed, for the program name in front of them.
    EXPECT_EQ(plan["command_line"].size(), plan_arguments.size() + 1);
    EXPECT_EQ(plan["command_line"][5], "--protect=3");
    EXPECT_EQ(plan["listing_directory"], here);
    EXPECT_EQ(plan["match"], "full");
    EXPECT_EQ(plan["keep"], "newest");
    EXPECT_EQ(plan["protect"], json::array({"3"}));
    // The time differs from run to run, so its length is all that is checked.
    EXPECT_EQ(plan["made"].get<std::string>().size(), 20u);
    const GroupCase cases[] = {
        {"GOOD.ZIP", "up/good.zip", {{"2", "remove"}, {"3", "protected area"}}},
        {"BIG.ZIP", "up/big.zip", {{"2", "remove"}}},
        {"HUGE.ZIP", "up/huge.zip", {{"2", "content differs from the kept copy"}}},
        {"NAME.ZIP", "up/name.zip", {{"2", "content differs from the kept copy"}}},
        {"LOST.ZIP", "games/lost.zip", {{"1", "not on disk"}}},
        {"SHARE.ZIP", "games/share.zip", {{"4", "same file as the kept copy"}}},
        {"EXTRA.ZIP", "up/extra.zip", {{"2", "listing line not found"}}},
    };
    std::map<std::string, json> groups = groups_by_name(plan);
    // Stops the test when a group is missing. The lookup below uses operator[] of the map, which
    // would otherwise add a null group under the missing name.
    ASSERT_EQ(groups.size(), std::size(cases));
    for (const GroupCase& group_case : cases) {
        SCOPED_TRACE(group_case.name);
        const json& group = groups[group_case.name];
        EXPECT_EQ(group["keep"]["path"], here + "/" + group_case.kept_path);
        EXPECT_EQ(decisions(group), group_case.decided);
        // Each action repeats the facts of the kept copy in full, so that it can be checked
        // without going back to its group.
        for (const json& action : group["actions"])
            EXPECT_EQ(action["kept"], group["keep"]);
    }
    // The removals are GOOD.ZIP and BIG.ZIP of area 2, 100 + 40000 = 40100 bytes. Every group but
    // BIG.ZIP has a copy for review, which makes 6 of 7; GOOD.ZIP counts there because of its
    // protected copy in area 3.
    EXPECT_EQ(
        plan["totals"],
        json({{"groups", 7}, {"remove_files", 2}, {"remove_bytes", 40100}, {"review_groups", 6}}));
}

// What the apply verifies of the copy removed from area 2: its file and its entry line with
// the two continuation lines after it, without the CR LF.
TEST(PairscanPlan, RecordsTheFactsOfTheFileAndTheEntryLineThatTheApplyVerifies)
{
    TemporaryDirectory directory;
    plant_board();
    ASSERT_EQ(run_pairscan(plan_arguments).exit_code, 0);
    json plan = json::parse(read_file("BBS_PLAN.JSON"));
    std::string here = fs::current_path();
    std::map<std::string, json> groups = groups_by_name(plan);
    // The actions follow the order of the areas: element 0 is the copy of area 2 and element 1,
    // used further down, that of area 3.
    const json& removed = groups["GOOD.ZIP"]["actions"][0];
    struct stat status {};
    ASSERT_EQ(stat("games/GOOD.ZIP", &status), 0);
    EXPECT_EQ(removed["path"], here + "/games/GOOD.ZIP");
    EXPECT_EQ(removed["size"], 100);
    EXPECT_EQ(removed["device"], status.st_dev);
    EXPECT_EQ(removed["inode"], status.st_ino);
    // Seconds and nanoseconds are joined into one count, so 2 s and 5 ns give 2000000005. The LL
    // suffix keeps the product in 64 bits.
    EXPECT_EQ(removed["mtime_ns"],
              status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec);
    EXPECT_EQ(removed["content"].get<std::string>().size(), 32u);
    EXPECT_EQ(removed["content"], removed["kept"]["content"]);
    EXPECT_EQ(removed["listing"],
              json({{"path", here + "/DIR2"},
                    {"line", 2},
                    {"bytes", hex_of("GOOD.ZIP       100  12-31-93  A good file")},
                    {"continuation_lines", 2}}));
    const json& protected_copy = groups["GOOD.ZIP"]["actions"][1];
    EXPECT_EQ(protected_copy["listing"]["path"], here + "/safe/files.bbs");
    EXPECT_EQ(protected_copy["listing"]["line"], 1);
    // The copy of area 1 has no file, so every fact about the file is null, yet its entry in
    // up/FILES.BBS is still found and recorded.
    const json& lost = groups["LOST.ZIP"]["actions"][0];
    for (const char* fact : {"path", "size", "mtime_ns", "device", "inode", "content"})
        EXPECT_TRUE(lost[fact].is_null()) << fact;
    EXPECT_EQ(lost["listing"]["path"], here + "/up/FILES.BBS");
    EXPECT_EQ(lost["listing"]["line"], 4);
    EXPECT_EQ(lost["listing"]["bytes"], hex_of("LOST.ZIP 10 Lost"));
    // Area 4 has no listing, and the one of area 2 is not taken for it although both share a
    // directory.
    EXPECT_TRUE(groups["SHARE.ZIP"]["actions"][0]["listing"].is_null());
    EXPECT_EQ(
        groups["EXTRA.ZIP"]["actions"][0]["listing"],
        json({{"path", here + "/DIR2"}, {"line", 0}, {"bytes", ""}, {"continuation_lines", 0}}));
}

TEST(PairscanPlan, TheTextShowsTheSamePlanForAPerson)
{
    TemporaryDirectory directory;
    plant_board();
    ASSERT_EQ(run_pairscan(plan_arguments).exit_code, 0);
    std::string here = fs::current_path();
    std::string text = read_file("BBS_PLAN.TXT");
    // Compares up to the time of making, which changes with every run.
    EXPECT_TRUE(text.starts_with("Prune plan of " + here + ", made ")) << text;
    // The names Uploads and Games come from the map. Area 3 has no name there, so the text falls
    // back on AREA, the name in its table records. A copy not on disk is shown by its file name,
    // as it has no path or size.
    for (const std::string& part : {
             "\n  Keeping:  " + here +
                 "/up/good.zip (100 bytes, area 1 Uploads)\n"
                 "  Removing: " +
                 here +
                 "/games/GOOD.ZIP (100 bytes, area 2 Games)\n"
                 "            its entry: line 2 of " +
                 here +
                 "/DIR2, and 2 continuation lines "
                 "after it\n"
                 "  Review:   " +
                 here + "/safe/good.zip (100 bytes, area 3 AREA): protected area\n",
             std::string("  Review:   LOST.ZIP (area 1 Uploads): not on disk\n"),
             std::string("\nGroups: 7\nTo remove: 2 files, 40100 bytes\nGroups for review: 6\n"),
         })
        EXPECT_NE(text.find(part), std::string::npos) << part << "\nin\n" << text;
}

// A listing that the map names but that cannot be read (here a directory) is no listing that
// is not there: the copy whose entry it would hold stays for review.
TEST(PairscanPlan, ACopyWhoseListingCannotBeReadIsForReview)
{
    TemporaryDirectory directory;
    write_table(
        {listed("GOOD", "ZIP", "1", "AREA", "100"), listed("GOOD", "ZIP", "2", "AREA", "100")});
    write_file("BBS_AREAS.MAP", "1\tup\n2\tgames\tgames/LISTING\n");
    // The order is needed: create_directory makes no parent directories, so games must exist
    // before games/LISTING.
    for (const char* area : {"up", "games", "games/LISTING"})
        fs::create_directory(area);
    // Both files have the same 100 bytes, so the copy of area 2 would be fit for removal if its
    // listing could be read.
    write_file("up/GOOD.ZIP", std::string(100, 'a'));
    write_file("games/GOOD.ZIP", std::string(100, 'a'));
    ASSERT_EQ(run_pairscan({"PW7", "--areas=BBS_AREAS.MAP", "--plan=BBS_PLAN.JSON"}).exit_code, 0);
    json action = json::parse(read_file("BBS_PLAN.JSON"))["groups"][0]["actions"][0];
    EXPECT_EQ(action["action"], "review");
    EXPECT_EQ(action["reason"], "listing cannot be read");
    EXPECT_EQ(action["listing"]["path"], fs::current_path().string() + "/games/LISTING");
}

TEST(PairscanPlan, APlanOrAProtectedAreaWithoutTheAreaMapIsAUsageError)
{
    TemporaryDirectory directory;
    // One board serves all cases, since a run that ends with a usage error must leave the
    // directory as it was; the checks at the end of the loop hold it to that.
    plant_board();
    struct UsageCase {
        std::vector<std::string> arguments;
        std::string problem;
    };
    // The cases go from a missing map, through malformed key lists, to problems that show only
    // against the map itself. With --protect=1,9 the message names 9 alone, because area 1 exists.
    const UsageCase cases[] = {
        {{"PW7", "--plan=BBS_PLAN.JSON"}, "--plan needs the area map: --areas=FILE"},
        {{"PW7", "--plan-text=BBS_PLAN.TXT"}, "--plan-text needs the area map: --areas=FILE"},
        {{"PW7", "--protect=3"}, "--protect needs the area map: --areas=FILE"},
        {{"PW7", "--areas=BBS_AREAS.MAP", "--protect="},
         "--protect needs area keys: --protect=KEY[,KEY...]"},
        {{"PW7", "--areas=BBS_AREAS.MAP", "--protect=1,,3"},
         "--protect=1,,3 holds an empty area key: --protect=KEY[,KEY...]"},
        {{"PW7", "--areas=BBS_AREAS.MAP", "--protect=1,9", "--plan=BBS_PLAN.JSON"},
         "--protect=9: the area map BBS_AREAS.MAP has no area \"9\""},
        {{"PW7", "--areas=BBS_AREAS.MAP", "--plan=BBS_AREAS.MAP"},
         "--plan=BBS_AREAS.MAP would replace the area map BBS_AREAS.MAP, which the run reads"},
    };
    for (const UsageCase& usage_case : cases) {
        ProgramRun run = run_pairscan(usage_case.arguments);
        EXPECT_EQ(run.exit_code, 2) << usage_case.problem;
        // Only the first line of standard error is compared, so further text after the problem may
        // change freely.
        EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')), "pairscan: " + usage_case.problem);
        EXPECT_FALSE(file_exists("BBS_DIRS.DUP"));
        EXPECT_FALSE(file_exists("BBS_PLAN.JSON"));
    }
}
} // namespace
