/*
 * Checks what handle_run_error writes into the question window and which AfterError it returns for
 * a given RunError, with or without the listing that was being read. The fixture blanks the screen
 * with attribute 0x00 before it sets the window and its colours, so a cell written later differs
 * from an untouched one even when both show a blank. Texts are then read back from the screen, and
 * the cursor's window row shows that a message ended its line. One test moves the cursor through
 * the print zones directly.
 */
#include "frontend/driver/error_handler.h"
#include "frontend/run_error.h"
#include "frontend/ui/text_window.h"
#include "tests/support/screen_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

class ErrorHandler : public ::testing::Test {
  protected:
    void SetUp() override
    {
        fill_with_blanks(screen, 0x00);
        set_question_window(console);
        set_colours(console, colour::yellow, colour::red);
    }

    std::string window_row_text(int row) const
    {
        // Window row 1 is screen row 15, and the window's 54 columns are screen columns 12 to 65.
        return screen_text(screen, 14 + row, 12, 54);
    }

    // The console is built on the screen, so the screen has to be declared first: members are
    // initialised in order of declaration.
    TextScreen screen;
    Console console{screen};
};

std::string padded(const std::string& text)
{
    // The text may have at most 54 characters; a longer one would make the unsigned subtraction
    // wrap round to a huge count.
    return text + std::string(54 - text.size(), ' ');
}

TEST_F(ErrorHandler, AMissingListingIsNotedAtTheNextPrintZone)
{
    struct Case {
        int entry_number;
        const char* row;
    };
    const Case cases[] = {
        {4, " 4 "},     // ends at screen column 14: 14 blanks up to column 29
        {123, " 123 "}, // ends at screen column 16: 12 blanks up to column 29
    };
    for (const Case& c : cases) {
        // The framework calls SetUp once per test, so each further case has to reset the screen
        // and the window itself.
        SetUp();
        EXPECT_EQ(handle_run_error(console, RunError{error_number::file_not_found},
                                   ListingEntry{"dir4", c.entry_number}),
                  AfterError::next_listing);
        std::string row = c.row;
        // The number starts at column 12 and the next text at 29, which leaves 17 columns: " 4 "
        // gets 14 blanks and " 123 " gets 12.
        row.resize(17, ' ');
        EXPECT_EQ(window_row_text(1), padded(row + "  not found"));
        EXPECT_EQ(screen_text(screen, 15, 29, 11), "  not found");
        // 0x4E is red (4) as background in the high half and yellow (14) as foreground in the low
        // half.
        EXPECT_EQ(attribute_at(screen, 15, 20), 0x4E) << "the blanks take the current colours";
        EXPECT_EQ(window_row(console), 2);
    }
}

TEST_F(ErrorHandler, PrintZonesPastColumn66BecomeALineBreak)
{
    locate(console, 2, 47); // screen column 58: the next zone would start at 71
    advance_to_next_print_zone(console);
    EXPECT_EQ(window_row(console), 3);
    EXPECT_EQ(window_column(console), 1);
    locate(console, 2, 4); // screen column 15, a zone start: a whole zone on
    advance_to_next_print_zone(console);
    EXPECT_EQ(screen.cursor_column, 29);
}

TEST_F(ErrorHandler, AnOverlongLineNamesTheListing)
{
    EXPECT_EQ(handle_run_error(console, RunError{error_number::string_too_long},
                               ListingEntry{"pcbfiles.lst", 1}),
              AfterError::next_listing);
    EXPECT_EQ(window_row_text(1), padded("READ ERRORS in pcbfiles.lst  not a valid DIR"));
}

TEST_F(ErrorHandler, APastEndReadIsSilent)
{
    EXPECT_EQ(
        handle_run_error(console, RunError{error_number::input_past_end}, ListingEntry{"dir1", 1}),
        AfterError::next_listing);
    EXPECT_EQ(window_row_text(1), std::string(54, ' '));
}

TEST_F(ErrorHandler, EndsAndAsksAgainByTheNumberAlone)
{
    // No listing is passed for these cases, so the outcome has to follow from the number. Rows are
    // compared over the length of the expected text, not over the full window width.
    struct Case {
        int number;
        AfterError after;
        const char* first_row;
        const char* second_row;
    };
    const Case cases[] = {
        {error_number::disk_full, AfterError::end_program, "", "Disk full... Cannot continue"},
        {error_number::overflow, AfterError::ask_range_again, "Can't you count?????", ""},
        {error_number::subscript_out_of_range, AfterError::end_program,
         "     Unidentified Error...Quitting", " 9 "},
        {error_number::file_access_error, AfterError::end_program,
         "     Unidentified Error...Quitting", " 75 "},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.number);
        EXPECT_EQ(handle_run_error(console, RunError{c.number}), c.after);
        EXPECT_EQ(screen_text(screen, 15, 12, static_cast<int>(std::strlen(c.first_row))),
                  c.first_row);
        EXPECT_EQ(screen_text(screen, 16, 12, static_cast<int>(std::strlen(c.second_row))),
                  c.second_row);
    }
}

TEST_F(ErrorHandler, AFailedFileOperationNamesTheFileAndTheSystemsReasonBelowTheNumber)
{
    // The same number 75 without a file name is a case of the test above; the name and errno add
    // the third row.
    RunError error{error_number::file_access_error, "BBS_DIRS.DBF", EACCES};
    EXPECT_EQ(handle_run_error(console, error), AfterError::end_program);
    EXPECT_EQ(window_row_text(1), padded("     Unidentified Error...Quitting"));
    EXPECT_EQ(window_row_text(2), padded(" 75 "));
    EXPECT_EQ(window_row_text(3), padded("BBS_DIRS.DBF: Permission denied"));
    EXPECT_EQ(window_row(console), 4);
}

TEST_F(ErrorHandler, AListingThatStaysIsNamedWithTheReasonAndTheRunGoesOn)
{
    struct Case {
        RunError error;
        const char* row;
    };
    // The row takes the name from the error ("DIR4"), not from the entry ("dir4"). With an errno
    // of 0 there is no system reason to add, so the row ends in a fixed wording.
    const Case cases[] = {
        {{error_number::listing_not_deleted, "DIR4", EPERM},
         "DIR4  not deleted - Operation not permitted"},
        {{error_number::listing_changed, "DIR4", 0}, "DIR4  changed while read - kept"},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.row);
        EXPECT_EQ(handle_run_error(console, c.error, ListingEntry{"dir4", 4}),
                  AfterError::next_listing);
        EXPECT_EQ(window_row_text(1), padded(c.row));
        EXPECT_EQ(window_row(console), 2);
    }
}

} // namespace
