// Where a listing is cut into parts: at a line start that the bytes after a nominal offset
// alone decide, past as many lines without an empty one as a section header reads.
#include "frontend/listings/listing_parts.h"

#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A header of two lines, so that a section header of the one-file listing reads at most two
// lines after its empty line.
constexpr HeaderLayout short_header{3, 2, 1, 0};

struct CutCase {
    const char* what;
    std::string bytes;
    std::uint64_t offset;
    NamingMode naming_mode;
    std::optional<std::uint64_t> cut;
};

TEST(FindPartCut, IsTheFirstLineStartAtTheOffsetOrAfterIt)
{
    constexpr NamingMode d = NamingMode::dir_numbers, one_file = NamingMode::one_file;
    // Line starts: 0, 4, 8 and the end at 12.
    const std::string dos = "AB\r\nCD\r\nEF\r\n";
    // Line starts: 0 (A), 3 (an empty line), 5 (B), 8 (C), 11 (D) and the end at 14.
    const std::string sections = "A\r\n\r\nB\r\nC\r\nD\r\n";
    const CutCase cases[] = {
        {"a line start", dos, 4, d, 4},
        {"the listing's start", dos, 0, d, 0},
        {"inside a line", dos, 1, d, 4},
        {"on the CR of a line end", dos, 2, d, 4},
        {"between a CR and its LF", dos, 3, d, 4},
        {"after a lone CR", "AB\rCD\r\n", 3, d, 3},
        {"a lone LF ends no line in DOS text", "AB\r\nC\nD\r\nE", 5, d, 9},
        {"every LF ends a line in Unix text", "AB\nCD\nEF\n", 3, d, 3},
        {"Unix text inside a line", "AB\nCD\r\nEF\n", 4, d, 7},
        {"the listing's end", "AB\r\nCD", 5, d, 6},
        {"a Ctrl-Z before the offset ends the listing there",
         "AB\r\n\x1A"
         "CD\r\nEF\r\n",
         6, d, 4},
        {"after two lines without an empty one", sections, 1, one_file, 11},
        {"the empty line counts from the line after it", sections, 5, one_file, 11},
        {"the end before two lines", sections, 9, one_file, 14},
        {"every line start in the other modes", sections, 1, d, 3},
        {"an overlong line across the offset", std::string(70000, 'x') + "\r\nA\r\n", 10000, d,
         std::nullopt},
    };
    for (const CutCase& test : cases) {
        SCOPED_TRACE(test.what);
        TemporaryDirectory directory;
        write_file("PCBFILES.LST", test.bytes);
        EXPECT_EQ(find_part_cut("pcbfiles.lst", test.offset, test.naming_mode, short_header),
                  test.cut);
    }
}

TEST(FindPartCut, AMissingListingHasNoCut)
{
    TemporaryDirectory directory;
    EXPECT_EQ(find_part_cut("dir1", 100, NamingMode::dir_numbers, channel1_layout), std::nullopt);
}

} // namespace
