/*
 * Checks the helpers that split a listing's line into words and turn a word into a size or a date.
 * The tables pair a word with its expected value, and std::nullopt marks a word that is no size or
 * no date. Positions count from the start of the whole line, so the end of one word is where the
 * search for the next begins.
 */
#include "frontend/listings/listing_words.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

TEST(SizeOfWord, DigitsWithCommasBetweenGroupsOfThree)
{
    struct Case {
        std::string word;
        std::optional<std::uint64_t> bytes;
    };
    // The last two rows stand on either side of the 64-bit limit: 18446744073709551615 still fits,
    // and the number one higher gives no value instead of wrapping to 0. With multipliers refused,
    // 12K is no size at all rather than 12.
    const Case cases[] = {
        {"202574", 202574},
        {"202,574", 202574},
        {"1,234,567", 1234567},
        {"0", 0},
        {"12,34", std::nullopt},
        {"1234,567", std::nullopt},
        {",123", std::nullopt},
        {"123,", std::nullopt},
        {"1,,234", std::nullopt},
        {"12K", std::nullopt},
        {"12a", std::nullopt},
        {"-12", std::nullopt},
        {"", std::nullopt},
        {std::to_string(std::numeric_limits<std::uint64_t>::max()),
         std::numeric_limits<std::uint64_t>::max()},
        {"18446744073709551616", std::nullopt},
    };
    for (const Case& test : cases)
        EXPECT_EQ(size_of_word(test.word, SizeMultipliers::refused), test.bytes) << test.word;
}

TEST(SizeOfWord, MultipliersAreBinaryAndMayFollowAFraction)
{
    struct Case {
        std::string word;
        std::optional<std::uint64_t> bytes;
    };
    // 197.8 * 1024 is 202547.2, and the part of a byte is dropped. A fraction needs digits on both
    // sides of its point and a letter after it. 99999999999G is well formed, but times 2^30 it
    // exceeds 64 bits.
    const Case cases[] = {
        {"12K", 12288},
        {"12k", 12288},
        {"197.8K", 202547},
        {"1.5M", 1572864},
        {"2G", 2147483648},
        {"1,024", 1024},
        {"1.5", std::nullopt},
        {"K", std::nullopt},
        {".5K", std::nullopt},
        {"1.K", std::nullopt},
        {"1.2.3K", std::nullopt},
        {"12T", std::nullopt},
        {"99999999999G", std::nullopt},
    };
    for (const Case& test : cases)
        EXPECT_EQ(size_of_word(test.word, SizeMultipliers::allowed), test.bytes) << test.word;
}

TEST(DateOfWord, EveryFormBecomesMonthDayYear)
{
    struct Case {
        std::string word;
        std::optional<std::string> date;
    };
    // Once the first number has settled the form, an impossible month or day refuses the word; no
    // other order is tried.
    const Case cases[] = {
        {"02-01-93", "02-01-93"},     // MM-DD-YY
        {"12/31/93", "12-31-93"},     // MM/DD/YY
        {"2/1/93", "02-01-93"},       // one-digit month and day
        {"25-12-92", "12-25-92"},     // DD-MM-YY: a month above 12 is the day
        {"13/01/94", "01-13-94"},     // DD/MM/YY
        {"93-11-04", "11-04-93"},     // YY-MM-DD: a first number above 31 is the year
        {"00-05-12", "05-12-00"},     // YY-MM-DD of the year 00
        {"930201", "02-01-93"},       // YYMMDD
        {"13-13-93", std::nullopt},   // no month
        {"12-32-93", std::nullopt},   // no day
        {"93-13-01", std::nullopt},   // YY-MM-DD without a month
        {"931301", std::nullopt},     // YYMMDD without a month
        {"02-01/93", std::nullopt},   // two kinds of separator
        {"02-01-1993", std::nullopt}, // a year of four digits
        {"02-01-93-1", std::nullopt}, // three separators
        {"02-01", std::nullopt},      // no year
        {"Feb-01-93", std::nullopt},  // a month name
        {"2025", std::nullopt},       // digits of no date
        {"", std::nullopt},
    };
    for (const Case& test : cases)
        EXPECT_EQ(date_of_word(test.word), test.date) << test.word;
}

TEST(WordAt, WordsArePartedByBlanksAndTabs)
{
    std::string line = "NAME.ZIP \t 123  text";
    LineWord name = word_at(line, 0);
    EXPECT_EQ(name.text, "NAME.ZIP");
    // The search starts at 8, where NAME.ZIP ends, and skips a blank, a tab and a blank to reach
    // 11.
    LineWord size = word_at(line, name.end());
    EXPECT_EQ(size.text, "123");
    EXPECT_EQ(size.start, 11u);
    EXPECT_EQ(text_from(line, size.end()), "text");
    EXPECT_EQ(word_at(line, line.size()).text, "");
    // A start beyond the line is held to the line's length.
    EXPECT_EQ(word_at(line, line.size() + 5).start, line.size());
}
