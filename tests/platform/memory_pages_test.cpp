#include "platform/memory_pages.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {
// True in a build whose given-back pages crash the program that reads them.
constexpr bool pages_guarded = GIVEN_BACK_PAGES_GUARDED;

// Four pages of the heap filled with one byte, freed at the end.
struct FourPages {
    std::size_t page_bytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    char* bytes = static_cast<char*>(std::aligned_alloc(page_bytes, 4 * page_bytes));

    FourPages()
    {
        std::memset(bytes, 'x', 4 * page_bytes);
    }
    ~FourPages()
    {
        std::free(bytes);
    }
    FourPages(const FourPages&) = delete;
    FourPages& operator=(const FourPages&) = delete;

    // The byte at so many bytes into the page, read as the compiler cannot skip it.
    char at(std::size_t page, std::size_t offset = 0) const
    {
        return static_cast<const volatile char*>(bytes)[page * page_bytes + offset];
    }
};

// A span from inside the first page to inside the last gives back the two pages between;
// taken back, they read as zero and take writes again.
TEST(MemoryPages, OnlyThePagesThatTheSpanCoversWholeAreGivenBack)
{
    FourPages pages;
    char* start = pages.bytes + 100;
    std::size_t span_bytes = 3 * pages.page_bytes;
    give_back_whole_pages(start, span_bytes);
    EXPECT_EQ(pages.at(0, 100), 'x');
    EXPECT_EQ(pages.at(3, 99), 'x');
    take_back_whole_pages(start, span_bytes);
    for (std::size_t page : {1, 2}) {
        EXPECT_EQ(pages.at(page), 0);
        EXPECT_EQ(pages.at(page, pages.page_bytes - 1), 0);
    }
    pages.bytes[pages.page_bytes] = 'y';
    EXPECT_EQ(pages.at(1), 'y');
    EXPECT_EQ(pages.at(3, pages.page_bytes - 1), 'x');
}

// The guard of the test build: a read that the program should never make ends it instead of
// finding zero bytes.
TEST(MemoryPages, AReadOfAGivenBackPageEndsTheProgramWhereTheBuildGuardsThem)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FourPages pages;
    give_back_whole_pages(pages.bytes, 4 * pages.page_bytes);
    if (pages_guarded)
        EXPECT_DEATH(pages.at(2), "");
    else
        EXPECT_EQ(pages.at(2), 0);
    take_back_whole_pages(pages.bytes, 4 * pages.page_bytes);
}
} // namespace
