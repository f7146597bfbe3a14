/*
 * Checks how the arguments are joined into a command tail, and how the access token and the option
 * letters are then found anywhere in it.
 */
#include "dupefinder/command_tail.h"

#include <gtest/gtest.h>

namespace {
// The token and the options are read independently: " pw7 s" lacks the token and still selects
// short names.
struct TailCase {
    const char* tail;
    bool token;
    MatchMode match_mode;
    PrinterCodeSet printer_codes;
};

// Case counts on both sides: the token needs its capitals in one piece, and only lower-case
// letters are options, so the SEL row selects nothing. When e and l both occur, laserjet wins even
// if e comes first, as in " eel x PW7 ss".
const TailCase tail_cases[] = {
    {" PW7", true, MatchMode::full_name, PrinterCodeSet::none},
    {" PW7s", true, MatchMode::short_name, PrinterCodeSet::none},
    {" PW7sl", true, MatchMode::short_name, PrinterCodeSet::laserjet},
    {" PW7se", true, MatchMode::short_name, PrinterCodeSet::epson},
    {" le PW7", true, MatchMode::full_name, PrinterCodeSet::laserjet},
    {" eel x PW7 ss", true, MatchMode::short_name, PrinterCodeSet::laserjet},
    {" xPW7x e", true, MatchMode::full_name, PrinterCodeSet::epson},
    {" PW7SEL", true, MatchMode::full_name, PrinterCodeSet::none},
    {" pw7 s", false, MatchMode::short_name, PrinterCodeSet::none},
    {" PW 7", false, MatchMode::full_name, PrinterCodeSet::none},
    {"", false, MatchMode::full_name, PrinterCodeSet::none},
};

TEST(CommandTail, TokenAnywhereAndLowerCaseLettersAnywhere)
{
    for (const TailCase& tail_case : tail_cases) {
        SCOPED_TRACE(tail_case.tail);
        EXPECT_EQ(holds_access_token(tail_case.tail), tail_case.token);
        FinderOptions options = finder_options_from_tail(tail_case.tail);
        EXPECT_EQ(options.match_mode, tail_case.match_mode);
        EXPECT_EQ(options.printer_codes, tail_case.printer_codes);
    }
}

TEST(CommandTail, ArgumentsAreJoinedBehindABlankAsDosHandsThem)
{
    // The count includes the program name, which is left out of the tail, so a count of 1 gives an
    // empty tail.
    const char* no_arguments[] = {"pairscan"};
    const char* arguments[] = {"pairscan", "PW7", "s", "l"};
    EXPECT_EQ(command_tail_from_arguments(1, no_arguments), "");
    EXPECT_EQ(command_tail_from_arguments(4, arguments), " PW7 s l");
}
} // namespace
