/*
 * Checks the reading of listings from bytes up to directory headers: where lines end, how long
 * they may be, what Ctrl-Z does, how listings are found, and what is taken from headers and
 * section headers. Listings are written as real files in a temporary directory and read with
 * open_listing, at_end and read_line, as a conversion would. The bytes before the first line end
 * decide between DOS and Unix line ends for the whole listing, so many cases come in both kinds.
 * Errors arrive as RunError, which error_raised_by turns into a number to compare.
 */
#include "frontend/listings/listing_reader.h"

#include "frontend/run_error.h"
#include "tests/listings/listing_fixture.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <set>

namespace {

using Lines = std::vector<std::string>;

// The run-time error number that the step raises, or 0.
int error_raised_by(const std::function<void()>& step)
{
    // An exception of another type passes through and fails the test.
    try {
        step();
    } catch (const RunError& error) {
        return error.number;
    }
    return 0;
}

// Every line of the listing up to its end.
Lines read_all_lines(const std::string& bytes)
{
    // The listing goes into the working directory under a fixed name, so the caller needs a live
    // TemporaryDirectory.
    write_file("dir1", bytes);
    Listing listing = open_listing("dir1");
    // Keeps a string of its own for each line, so the result does not depend on the block the
    // reader holds at the moment.
    Lines lines;
    while (!at_end(listing))
        lines.emplace_back(read_line(listing));
    return lines;
}

// Bytes of a listing and the lines they read as.
struct LinesCase {
    const char* what;
    std::string bytes;
    Lines lines;
};

void expect_lines_read(std::initializer_list<LinesCase> cases)
{
    for (const LinesCase& test : cases) {
        // Each case gets a directory of its own, removed before the next one writes dir1 again.
        TemporaryDirectory directory;
        EXPECT_EQ(read_all_lines(test.bytes), test.lines) << test.what;
    }
}

// Writes the lines and a first entry line after them as the listing, and opens it.
Listing open_with_first_entry(const std::string& name, Lines lines)
{
    // A known line behind the header: if the next read gives FIRST.ZIP, the header was read to its
    // end and not beyond.
    lines.push_back("FIRST.ZIP");
    write_file(name, listing_text(lines));
    return open_listing(name);
}

} // namespace

TEST(ReadLine, LinesEndAtCrOrCrLfAndCtrlZEndsTheListing)
{
    // In DOS text the CR ends the line and takes one LF with it, so "one\r\n\ntwo\r" reads as
    // "one" and "\ntwo". Ctrl-Z ends the listing wherever it stands, and text before it on the
    // same line is still a line. Texts with a NUL are given with their length, since a plain
    // literal would end at the NUL.
    expect_lines_read({
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"CR alone", "one\rtwo\r", {"one", "two"}},
        {"a last line without its end", "one\r\ntwo", {"one", "two"}},
        {"after a CR line end, a lone LF is part of the line",
         "one\r\ntwo\nthree\r\n",
         {"one", "two\nthree"}},
        {"LF LF after CR: only the first belongs to the line end",
         "one\r\n\ntwo\r",
         {"one", "\ntwo"}},
        {"empty lines", "\r\n\r\nx\r\n", {"", "", "x"}},
        {"Ctrl-Z at the end", "one\r\ntwo\r\n\x1A", {"one", "two"}},
        {"bytes after Ctrl-Z are never read", "one\r\n\x1Atwo\r\n", {"one"}},
        {"Ctrl-Z inside a line ends it", "one\r\ntw\x1Ao\r\n", {"one", "tw"}},
        {"Ctrl-Z after CR", "one\r\x1A\ntwo", {"one"}},
        {"an empty file", "", {}},
        {"a file of Ctrl-Z only", "\x1A", {}},
        {"other control bytes stay, a NUL reads as a blank",
         std::string("a\0b\tc\x1B\x01\r\n", 8),
         {"a b\tc\x1B\x01"}},
    });
}

TEST(ReadLine, AFirstLfBeforeAnyCrAfterTextMakesEveryLfALineEnd)
{
    // Here the LF ends the line and takes just the one CR before it, so "th\rree\r\r\n" keeps two
    // of its three CRs. Tab, form feed and Esc do not count as the control bytes that would keep
    // DOS line ends.
    expect_lines_read({
        {"LF", "one\ntwo\n", {"one", "two"}},
        {"a CR right before an LF belongs to the line end, any other CR is a character",
         "one\ntwo\r\nth\rree\r\r\n",
         {"one", "two", "th\rree\r"}},
        {"a last line without its end", "one\ntwo", {"one", "two"}},
        {"empty lines", "\n\nx\n", {"", "", "x"}},
        {"tab, form feed and Esc are text", "\t\f\x1B \xB3x\ny\n", {"\t\f\x1B \xB3x", "y"}},
        {"Ctrl-Z ends the listing", "one\n\x1Atwo\n", {"one"}},
        {"a NUL reads as a blank", std::string("one\nt\0o\n", 8), {"one", "t o"}},
    });
}

TEST(ReadLine, AControlByteBeforeTheFirstLfKeepsTheDosLineEnds)
{
    // A program file has such bytes long before its first LF, so it is never taken for text.
    for (std::string control :
         {std::string(1, '\0'), std::string("\x01"), std::string("\x7F"), std::string("\x1F")}) {
        TemporaryDirectory directory;
        std::string bytes = "a" + control + "b\nc\nd\r\ne";
        // The first seven bytes run up to the CR: both LFs belong to the line, because the control
        // byte comes before them.
        std::string first_line = bytes.substr(0, 7);
        // A NUL is read as a blank, so the expected line needs the same change.
        std::replace(first_line.begin(), first_line.end(), '\0', ' ');
        EXPECT_EQ(read_all_lines(bytes), (Lines{first_line, "e"})) << static_cast<int>(control[0]);
    }
}

TEST(ReadLine, UnixLinesAcrossTheBoundaryOfTwoReadBlocksReadWhole)
{
    auto unix_text = [](const Lines& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    };
    // Four lines fill the first 64 KiB block so that the last one's CR is its last byte and
    // that line's LF the first byte of the next block.
    struct Case {
        const char* what;
        Lines lines;
    };
    // Counting a byte for each LF, the first three lines take 2 + 30001 + 30003 = 60006 bytes, and
    // 5529 more reach 65535, the offset of the block's last byte, for the CR. The second case gets
    // there with 2 + 16392 + 16391 + 32750, its last line being as long as a line may be.
    const Case cases[] = {
        {"a short line",
         {"a", std::string(30000, 'b'), std::string(30002, 'c'), std::string(5529, 'd')}},
        {"a line of 32,750 characters",
         {"a", std::string(16391, 'b'), std::string(16390, 'c'), std::string(32750, 'd')}},
    };
    for (const Case& test : cases) {
        TemporaryDirectory directory;
        // The fourth line alone ends with CR LF; the many lines after it make the reader go on
        // into the next block.
        std::string bytes = unix_text({test.lines[0], test.lines[1], test.lines[2]}) +
                            test.lines[3] + "\r\n" + unix_text(Lines(2000, "next block"));
        // Guards the lengths above: if they changed, the CR would no longer be the block's last
        // byte and the case would test nothing special.
        ASSERT_EQ(bytes.find("\r\n"), 64u * 1024 - 1) << test.what;
        Lines expected = test.lines;
        expected.insert(expected.end(), 2000, "next block");
        EXPECT_EQ(read_all_lines(bytes), expected) << test.what;
    }
}

TEST(ReadLine, LinesAcrossTheBoundaryOfTwoReadBlocksReadWhole)
{
    // Lines of 32000 and 32000 characters fill the first 64 KiB block up to byte 64003; a
    // tail of other lines fills the next block, so that nothing of the first one survives.
    const Lines filling = {std::string(32000, 'a'), std::string(32000, 'b')};
    const Lines tail(3000, "a line of the next block");
    struct Case {
        const char* what;
        Lines more_lines;
        std::string ending;
    };
    // The two filling lines take 64004 bytes with their ends. In the first case 1531 more put the
    // CR at offset 65535, the block's last byte. In the others, 1532 characters of the third line
    // lie in the first block and 1468 in the next.
    const Case cases[] = {
        {"a CR at the block's end, its LF in the next", {std::string(1531, 'c')}, ""},
        {"a line across the boundary", {std::string(3000, 'c')}, ""},
        {"a Ctrl-Z in the next block", {std::string(3000, 'c')}, "\x1A" + listing_text(tail)},
    };
    for (const Case& test : cases) {
        TemporaryDirectory directory;
        Lines lines = filling;
        lines.insert(lines.end(), test.more_lines.begin(), test.more_lines.end());
        // The Ctrl-Z case has its tail inside the ending, behind the Ctrl-Z, where it must not be
        // read, so it is not expected here.
        if (test.ending.empty())
            lines.insert(lines.end(), tail.begin(), tail.end());
        EXPECT_EQ(read_all_lines(listing_text(lines) + test.ending), lines) << test.what;
    }
}

// A listing read from an offset on, as a part of it is: its lines end as its first block
// decides, and each line's place in the file is known.
TEST(OpenListingFrom, ReadsOnWithTheLineEndsThatTheFirstBlockDecides)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::uint64_t offset;
        Lines lines;
    };
    const std::string long_first_line(5000, 'x');
    const std::string no_line_end_in_the_first_block(70000, 'x');
    // The offsets skip the first line, yet that line still decides: after 70000 characters without
    // a line end the first block gives no sign of Unix text, so DOS ends apply and "A\nB" stays
    // one line. A Ctrl-Z before the first line end has the same effect, but it does not end a
    // reading that starts behind it.
    const Case cases[] = {
        {"DOS text", "one\r\ntwo\nthree\r\nfour\r\n", 5, {"two\nthree", "four"}},
        {"Unix text", "one\ntwo\r\nth\rree\n", 4, {"two", "th\rree"}},
        {"a first line longer than the first read",
         long_first_line + "\ntwo\r\nthree\n",
         5001,
         {"two", "three"}},
        {"no line end in the whole first block",
         no_line_end_in_the_first_block + "\nA\nB\r\nC",
         70001,
         {"A\nB", "C"}},
        {"a Ctrl-Z before the first line end",
         "on\x1A"
         "e\ntwo\nthree\r\n",
         5,
         {"two\nthree"}},
        {"an offset at the end", "one\r\n", 5, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TemporaryDirectory directory;
        write_file("DIR1", test.bytes);
        // The small block size makes the first read shorter than the 5000-character first line, so
        // the decision has to look further than that read.
        Listing listing = open_listing_from("dir1", test.offset, small_listing_block_bytes);
        Lines lines;
        std::uint64_t position = listing_position(listing);
        // The position is an offset in the file, not one counted from where reading began.
        EXPECT_EQ(position, test.offset);
        while (!at_end(listing)) {
            std::string_view line = read_line(listing);
            lines.emplace_back(line);
            // The position moves past the line and its end, if it has one; for a last line without
            // an end the two sides are equal.
            EXPECT_GE(listing_position(listing), position + line.size()) << "after the line";
            position = listing_position(listing);
        }
        EXPECT_EQ(lines, test.lines);
        // At the end the position is the file's size, whatever offset the reading began at.
        EXPECT_EQ(listing_position(listing), test.bytes.size());
    }
}

TEST(ReadLine, ALineLongerThan32750CharactersIsAnOverlongLine)
{
    TemporaryDirectory directory;
    // 32,750 characters are the most a line may have, not counting its line end.
    EXPECT_EQ(read_all_lines(std::string(32750, 'x') + "\r\nnext\r\n"),
              (Lines{std::string(32750, 'x'), "next"}));
    // One character more is too many, even though the line end follows at once.
    write_file("dir2", std::string(32751, 'x') + "\r\n");
    Listing listing = open_listing("dir2");
    EXPECT_EQ(error_raised_by([&] { read_line(listing); }), error_number::string_too_long);
    // A binary file without any CR: the limit is met long before its end, also when it holds
    // LF bytes after a control byte.
    write_file("PROGRAM.COM", std::string(200000, '\x90'));
    Listing program = open_listing("PROGRAM.COM");
    EXPECT_EQ(error_raised_by([&] { read_line(program); }), error_number::string_too_long);
    // The byte 01 comes before the first LF, so the 40000 LFs are characters of one line and not
    // line ends.
    write_file("PROGRAM.EXE", "MZ\x90\x01" + std::string(40000, '\n'));
    Listing program_with_lfs = open_listing("PROGRAM.EXE");
    EXPECT_EQ(error_raised_by([&] { read_line(program_with_lfs); }), error_number::string_too_long);
    // In Unix text a CR right before the LF does not count, any other CR does.
    for (const char* ending : {"\n", "\r\n", "\r"}) {
        // The short first line settles on Unix line ends, so the long line behind it is measured
        // by those rules.
        write_file("dir3", "first\n" + std::string(32750, 'x') + ending);
        Listing unix_listing = open_listing("dir3");
        read_line(unix_listing);
        // With a lone CR as the ending, that CR is the line's 32,751st character, hence the error
        // in that case alone.
        EXPECT_EQ(error_raised_by([&] { read_line(unix_listing); }),
                  std::string_view(ending) == "\r" ? error_number::string_too_long : 0)
            << "ending " << static_cast<int>(ending[0]);
    }
}

TEST(ReadLine, AReadAfterTheEndIsAReadPastTheEnd)
{
    // The three ways to be at the end: after the last line, at a Ctrl-Z with bytes behind it, and
    // in an empty file.
    for (std::string bytes : {"last\r\n", "last\r\n\x1Amore\r\n", ""}) {
        TemporaryDirectory directory;
        write_file("dir1", bytes);
        Listing listing = open_listing("dir1");
        while (!at_end(listing))
            read_line(listing);
        EXPECT_EQ(error_raised_by([&] { read_line(listing); }), error_number::input_past_end);
        // The failed read leaves the listing at its end, so at_end can still be relied on after
        // the error.
        EXPECT_TRUE(at_end(listing));
    }
}

TEST(OpenListing, FindsTheListingByItsDosName)
{
    TemporaryDirectory directory;
    write_file("DIR5", "five\r\n");
    Listing listing = open_listing("dir5");
    EXPECT_EQ(read_line(listing), "five");
    // Blanks after the name do not count, and neither does its case.
    Listing padded = open_listing("dir5   ");
    EXPECT_EQ(read_line(padded), "five");
    // The size is in bytes and includes the CR LF: four characters and two.
    EXPECT_EQ(listing_size(padded), 6u);
}

TEST(OpenListing, AMissingListingIsNotFound)
{
    TemporaryDirectory directory;
    write_file("dir5", "");
    write_file("dir7", "");
    EXPECT_EQ(error_raised_by([] { open_listing("dir6"); }), error_number::file_not_found);
    // An empty file opens without error, so the error above is about existence and not about
    // content.
    EXPECT_EQ(error_raised_by([] { open_listing("dir7"); }), 0);
}

TEST(OpenListingAtPath, FindsTheListingOfAnotherDirectoryByItsDosName)
{
    TemporaryDirectory directory;
    mkdir("games", 0755);
    write_file("games/files.bbs", "one\r\n\x1A");
    Listing listing = open_listing_at_path("games/FILES.BBS");
    // The name kept is the one found on disk, not the spelling that was asked for.
    EXPECT_EQ(listing.file_name, "games/files.bbs");
    EXPECT_EQ(read_line(listing), "one");
    EXPECT_TRUE(at_end(listing));
    EXPECT_EQ(error_raised_by([] { open_listing_at_path("games/DESCRIPT.ION"); }),
              error_number::file_not_found);
}

TEST(NamesModeScan, SkipsTheFindersTheTablesProgramsAndDescriptions)
{
    TemporaryDirectory directory;
    // NOTEXE is skipped although it has no dot, so the name's last three letters count, not a true
    // extension; a.exe.txt ends otherwise and is taken. PAI and EX are too short to match and are
    // taken as well. Case makes no difference, and the hidden file and the subdirectory are left
    // out.
    for (const char* name : {"pairscan.ovl", "PAIRSCAN.EXE", "BBS_DIRS.DBF", "bbs_list.txt",
                             "README.DIZ", "setup.exe", "NOTEXE", "file_id.diz", "README", "dir1",
                             "uploads.lst", "PAI", "EX", "a.exe.txt", ".hidden"})
        write_file(name, "x\r\n");
    mkdir("SUBDIR", 0755);
    std::vector<std::string> listings = scan_names_mode_listings();
    // Compared as sets, because the order in which a directory lists its files is not known here.
    EXPECT_EQ(std::set<std::string>(listings.begin(), listings.end()),
              (std::set<std::string>{"README", "dir1", "uploads.lst", "PAI", "EX", "a.exe.txt"}));
}

TEST(NamesModeScan, TakesTheFirst999FilesInDirectoryOrder)
{
    TemporaryDirectory directory;
    // Two files more than the scan takes, so that the limit has an effect.
    for (int file = 1; file <= 1001; ++file)
        write_file("area" + std::to_string(file) + ".lst", "");
    write_file("BBS_DIRS.DBF", "");
    std::vector<std::string> in_directory_order = list_plain_files();
    // The table has to go before the cut to 999: a skipped file does not use up one of the places,
    // wherever the directory lists it.
    in_directory_order.erase(
        std::remove(in_directory_order.begin(), in_directory_order.end(), "BBS_DIRS.DBF"),
        in_directory_order.end());
    in_directory_order.resize(999);
    // Here the order counts as well, since it decides which files fall within the first 999.
    EXPECT_EQ(scan_names_mode_listings(), in_directory_order);
}

TEST(NamesModeScan, ADirectoryOfSkippedFilesGivesNoListing)
{
    TemporaryDirectory directory;
    write_file("BBS_DIRS.DBF", "");
    write_file("pairscan.ovl", "");
    EXPECT_TRUE(scan_names_mode_listings().empty());
}

TEST(DirectoryNameText, TakesFiftyCharactersFromTheNameColumnTrimmedAndCutTo25)
{
    struct Case {
        std::string line;
        int name_column;
        std::string name;
    };
    // Columns count from 1. Blanks are trimmed on both sides but tabs stay, so "\tTabs\tstay\t "
    // loses just its last character. A line that ends before the name column, or has nothing but
    // blanks there, gives an empty name.
    const Case cases[] = {
        {std::string(19, '-') + "   Utilities and Tools      ", 20, "Utilities and Tools"},
        {"\tTabs\tstay\t ", 1, "\tTabs\tstay\t"},
        {"Name: A name longer than twenty-five characters", 7, "A name longer than twenty"},
        // Only the first 50 characters count, so the blanks after them cut the name short.
        {std::string(48, ' ') + "AB" + "CD", 1, "AB"},
        {"short", 20, ""},
        {"             ", 2, ""},
    };
    for (const Case& test : cases)
        EXPECT_EQ(directory_name_text(test.line, test.name_column), test.name) << test.line;
}

TEST(DirectoryNumberText, ReadsTheThreeCharactersAtTheNumberColumn)
{
    struct Case {
        std::string line;
        int number_column;
        std::int16_t number;
    };
    // Just three characters are read, so 12345 gives 123, and -2.5 is cut to "-2." before it
    // becomes -2. A half goes to the even neighbour: 1.5 and 2.5 both give 2, and 3.5 gives 4.
    // Reading stops at the first character that does not fit, so 4x5 gives 4, and text without a
    // number gives 0.
    const Case cases[] = {
        {"Area  42 Utilities", 6, 42},
        {"Area abc Utilities", 6, 0},
        {"12345", 1, 123},
        {"  -7 x", 2, -7},
        {"\t\n5", 1, 5},
        {"+12", 1, 12},
        {"4x5", 1, 4},
        {"- 5", 1, 0},
        {"   ", 1, 0},
        {"Area", 6, 0},
        {"2.6", 1, 3},
        {"2.5", 1, 2},
        {"3.5", 1, 4},
        {"-.5", 1, 0},
        {"1.5", 1, 2},
        {"-2.5", 1, -2},
        {"  7", 2, 7},
    };
    for (const Case& test : cases)
        EXPECT_EQ(directory_number_text(test.line, test.number_column), test.number) << test.line;
}

TEST(ReadDirectoryHeader, TakesTheNameAndNumberAndStopsBeforeTheFirstEntryLine)
{
    Lines wolkin(13, "header");
    wolkin[7] = "Dir # 17  Games and more";
    struct Case {
        const char* what;
        Lines header;
        HeaderLayout layout;
        const char* directory_name;
        std::int16_t directory_number;
    };
    const Case cases[] = {
        {"cHannel1: no number column, the entry number", channel1_header("Utilities"),
         channel1_layout, "Utilities", 5},
        {"Wolkin: number in column 6", wolkin, wolkin_layout, "Games and more", 17},
        {"custom: name line right before the first entry",
         {"x", "  My Area  12"},
         HeaderLayout{3, 2, 3, 12},
         "My Area  12",
         12},
        {"custom: the first line names the directory",
         {"Uploads"},
         HeaderLayout{2, 1, 1, 0},
         "Uploads",
         5},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TemporaryDirectory directory;
        Listing listing = open_with_first_entry("dir5", test.header);
        // The 5 is the listing's entry number, which becomes the directory number when the layout
        // has no number column.
        EXPECT_EQ(read_directory_header(listing, test.layout, 5),
                  (CurrentDirectory{test.directory_name, test.directory_number}));
        EXPECT_EQ(read_line(listing), "FIRST.ZIP");
    }
}

TEST(ReadDirectoryHeader, AListingThatEndsInsideItsHeaderIsReadPastItsEnd)
{
    struct Case {
        const char* what;
        std::string bytes;
        int error;
    };
    Lines ten_lines(10, "line");
    const Case cases[] = {
        {"ten lines", listing_text(ten_lines), error_number::input_past_end},
        {"eleven lines", listing_text(channel1_header("Area")), 0},
        {"eleven lines ending with LF", std::string(11, '\n'), 0},
        {"lines ending with LF after a control byte are one line", "\x01" + std::string(20, '\n'),
         error_number::input_past_end},
        {"eleven lines and a Ctrl-Z before the rest", listing_text(ten_lines) + "x\r\x1Ay\r\n", 0},
    };
    for (const Case& test : cases) {
        TemporaryDirectory directory;
        write_file("dir1", test.bytes);
        Listing listing = open_listing("dir1");
        EXPECT_EQ(error_raised_by([&] { read_directory_header(listing, channel1_layout, 1); }),
                  test.error)
            << test.what;
        // Holds in every case: either the header was the whole listing, or the reading ran into
        // its end.
        EXPECT_TRUE(at_end(listing)) << test.what;
    }
}

TEST(ReadSectionHeader, TheEmptyLineBeforeASectionIsItsFirstLine)
{
    Lines section = channel1_header("Games");
    section.erase(section.begin()); // the empty line that was just read stands for line 1
    Lines with_second_empty = section;
    // This extra empty line must not count as a header line, or the name would be looked for one
    // line too early.
    with_second_empty.insert(with_second_empty.begin(), "");
    Lines begins_with_space = section;
    // A space at the start marks a continuation line, so the empty line before it did not begin a
    // section.
    begins_with_space[0] = " a continuation line";
    struct Case {
        const char* what;
        Lines lines;
        bool done;
        const char* directory_name;
        std::int16_t directory_number;
        std::string next_line;
    };
    const Case cases[] = {
        {"ten header lines", section, true, "Games", 1, "FIRST.ZIP"},
        {"a second empty line is passed over", with_second_empty, true, "Games", 1, "FIRST.ZIP"},
        {"a line beginning with a space abandons it", begins_with_space, false, "Old", 7,
         section[1]},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TemporaryDirectory directory;
        Listing listing = open_with_first_entry("pcbfiles.lst", test.lines);
        // Old and 7 occur nowhere in the listing, so they show whether the current directory was
        // left alone.
        CurrentDirectory current{"Old", 7};
        EXPECT_EQ(read_section_header(listing, channel1_layout, 1, current), test.done);
        EXPECT_EQ(current, (CurrentDirectory{test.directory_name, test.directory_number}));
        // After an abandoned header the line with the space is used up, and reading goes on with
        // the one behind it.
        EXPECT_EQ(read_line(listing), test.next_line);
    }
}

TEST(ReadSectionHeader, WithNameLineOneTheEmptyLineNamesTheSection)
{
    TemporaryDirectory directory;
    Listing listing = open_with_first_entry("pcbfiles.lst", {"skipped"});
    CurrentDirectory current{"Old", 7};
    EXPECT_TRUE(read_section_header(listing, HeaderLayout{3, 1, 1, 0}, 1, current));
    EXPECT_EQ(current, (CurrentDirectory{"", 1}));
    EXPECT_EQ(read_line(listing), "FIRST.ZIP");
}

TEST(ReadSectionHeader, AnEmptyLineAtTheEndIsReadPastTheEnd)
{
    TemporaryDirectory directory;
    write_file("pcbfiles.lst", "");
    Listing listing = open_listing("pcbfiles.lst");
    CurrentDirectory current{"Old", 7};
    // The empty line that announces a section has been read by now, so a listing ending there
    // lacks its whole header and the first read fails.
    EXPECT_EQ(error_raised_by([&] { read_section_header(listing, channel1_layout, 1, current); }),
              error_number::input_past_end);
}
