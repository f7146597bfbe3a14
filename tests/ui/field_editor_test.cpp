/*
 * Drives the field editor with queued keys and checks three results: the edited value, the cells
 * left on the screen and the number of beeps. The fixture gives each test a blank screen, a
 * window, entry colours and a text position, all of which the editor takes from the console. Most
 * behaviour is covered by a table of cases; the single tests after it look at colours, cursor
 * place and shape, and the row wrap. A key list without a closing key makes the editor throw when
 * the keys run out, which lets a test look at the screen in the middle of an edit.
 */
#include "frontend/ui/field_editor.h"

#include "frontend/ui/text_window.h"
#include "tests/support/screen_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Screen row and column where every field of these tests begins: row 4, column 32 of the
// question window, where the naming-mode field stands.
constexpr int field_row = 18, field_column = 43;

// The window's first cell is screen row 15, column 12, so window row 4, column 32 is screen row 4
// + 14 = 18, column 32 + 11 = 43.
class FieldEditor : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Blanking comes first so that cells outside the field have a known attribute, 0x07. The
        // window must be set before locate, whose row and column count from the window's corner.
        fill_with_blanks(screen);
        set_question_window(console);
        set_colours(console, 15, 1);
        locate(console, 4, 32);
    }

    std::string edit(std::string_view allowed_set, std::string value,
                     const std::vector<KeyCode>& keys)
    {
        // assign replaces whatever keys an earlier edit left in the queue.
        console.keyboard.typed.assign(keys.begin(), keys.end());
        // The value is changed in place, and its length on entry is the width of the field. 0 and
        // 7 are the field's own colours, black on grey, apart from the entry colours 15 and 1.
        edit_field(console, allowed_set, value, 0, 7);
        return value;
    }

    std::string field_on_screen(std::size_t width) const
    {
        return screen_text(screen, field_row, field_column, static_cast<int>(width));
    }

    // The screen is declared ahead of the console because members are built in this order and the
    // console is made from it.
    TextScreen screen;
    Console console{screen};
};

struct EditCase {
    const char* name;
    const char* allowed_set;
    const char* value;
    std::vector<KeyCode> keys;
    const char* answer;
    // This can differ from the answer: a field holding " 0" still shows the leading blank after
    // Enter, while the answer is "0 ".
    const char* shown; // the field on the screen after the last key
    int beeps = 0;
};

// GoogleTest finds this function by its name and prints the case's name in a failure message
// instead of the struct's bytes.
void PrintTo(const EditCase& edit_case, std::ostream* out)
{
    *out << edit_case.name;
}

class FieldEditorCases : public FieldEditor, public ::testing::WithParamInterface<EditCase> {};

TEST_P(FieldEditorCases, GivesTheAnswerAndShowsTheField)
{
    const EditCase& edit_case = GetParam();
    EXPECT_EQ(edit(edit_case.allowed_set, edit_case.value, edit_case.keys), edit_case.answer);
    // The entry value's length is used, not the answer's, so the whole field is compared, with its
    // padding.
    EXPECT_EQ(field_on_screen(std::string_view(edit_case.value).size()), edit_case.shown);
    EXPECT_EQ(console.speaker.beeps, edit_case.beeps);
}

const KeyCode enter = key::enter;

// The cursor starts just after the last non-blank character. In "1  " a typed 5 therefore gives
// "15 ", while the twelve characters of "pcbfiles.lst" leave no place and x is refused. After Home
// there is a place: x pushes the text right and the last character falls off, giving
// "xpcbfiles.ls". In "abcd" two cursor-lefts reach c, and backspace then takes out b, leaving "acd
// ". Characters outside the allowed set are refused without a sound; function keys, control
// letters, unmapped keys and code 255 each beep once.
INSTANTIATE_TEST_SUITE_P(
    Keys, FieldEditorCases,
    ::testing::Values(
        EditCase{"FullDefaultRefusesTyping",
                 "all",
                 "pcbfiles.lst",
                 {'x', enter},
                 "pcbfiles.lst",
                 "pcbfiles.lst"},
        EditCase{"HomeThenXInsertsBeforeTheDefault",
                 "all",
                 "pcbfiles.lst",
                 {key::home, 'x', enter},
                 "xpcbfiles.ls",
                 "xpcbfiles.ls"},
        EditCase{"DigitTypedAfterTheOne", "nums", "1  ", {'5', enter}, "15 ", "15 "},
        EditCase{"BlankFieldTakenAsIs", "nums", "   ", {enter}, "   ", "   "},
        EditCase{"BlankFieldTypedFromItsFirstPlace", "nums", "   ", {'7', enter}, "7  ", "7  "},
        EditCase{"LeadingBlankShownAndDroppedAtEnter", "nums", " 0", {enter}, "0 ", " 0"},
        EditCase{"LeadingBlankFieldIsFull", "nums", " 0", {'5', enter}, "0 ", " 0"},
        EditCase{"LeadingBlankFieldAfterBackspace",
                 "nums",
                 " 0",
                 {key::backspace, '5', enter},
                 "5 ",
                 " 5"},
        EditCase{"OneLetterFieldIsFull", "nyYN", "N", {'y', enter}, "N", "N"},
        EditCase{"OneLetterFieldAfterHome", "nyYN", "N", {key::home, 'y', enter}, "y", "y"},
        EditCase{
            "OneLetterFieldAfterBackspace", "nyYN", "N", {key::backspace, 'y', enter}, "y", "y"},
        EditCase{"OneLetterFieldAfterCursorLeft", "nyYN", "N", {key::left, 'Y', enter}, "Y", "Y"},
        EditCase{"LetterOutsideTheSetRefusedSilently", "nyYN", " ", {'a', enter}, " ", " "},
        EditCase{"FunctionKeyBeeps", "nyYN", " ", {key::f1, enter}, " ", " ", 1},
        EditCase{"ControlLetterBeeps", "nyYN", " ", {key::ctrl_a, enter}, " ", " ", 1},
        EditCase{"UnmappedKeyBeeps", "nyYN", " ", {key::unmapped, enter}, " ", " ", 1},
        EditCase{"CodeTwoFiftyFiveBeeps", "nyYN", " ", {255, enter}, " ", " ", 1},
        EditCase{"CodeTwoFiftyFourRefusedSilently", "all", " ", {254, enter}, " ", " "},
        EditCase{"DoubleQuoteRefusedByAll", "all", "  ", {'"', '~', enter}, "~ ", "~ "},
        EditCase{"ClassNameInAnyCase", "Nums", "  ", {'a', '9', enter}, "9 ", "9 "},
        EditCase{"LiteralSetKeepsItsCase", "ny", "  ", {'N', 'y', enter}, "y ", "y "},
        EditCase{"UpperHasTheSpaceNotSmallLetters",
                 "upper",
                 "   ",
                 {'a', 'A', ' ', 'B', enter},
                 "A B",
                 "A B"},
        EditCase{"CursorRightStopsAfterTheText",
                 "all",
                 "ab  ",
                 {key::home, key::right, key::right, key::right, key::right, 'x', enter},
                 "abx ",
                 "abx "},
        EditCase{"EndGoesAfterTheText",
                 "all",
                 "ab  ",
                 {key::home, key::end, 'x', enter},
                 "abx ",
                 "abx "},
        EditCase{"CursorLeftStopsAtTheFirstPlace",
                 "all",
                 "ab",
                 {key::left, key::left, key::left, 'x', enter},
                 "xa",
                 "xa"},
        EditCase{"BackspaceOnTheFirstPlaceDoesNothing",
                 "all",
                 "ab  ",
                 {key::home, key::backspace, enter},
                 "ab  ",
                 "ab  "},
        EditCase{"BackspaceClosesTheGap",
                 "all",
                 "abcd",
                 {key::left, key::left, key::backspace, enter},
                 "acd ",
                 "acd "},
        EditCase{"DelAfterAFullFieldDoesNothing", "all", "abcd", {key::del, enter}, "abcd", "abcd"},
        EditCase{"DelUnderTheCursor", "all", "abcd", {key::home, key::del, enter}, "bcd ", "bcd "},
        EditCase{"SpaceBetweenLettersKept", "all", "    ", {'a', ' ', 'b', enter}, "a b ", "a b "},
        EditCase{"SpaceAfterLettersLost", "all", "    ", {'a', 'b', ' ', enter}, "ab  ", "ab  "},
        EditCase{"EscAfterEditsRestoresTheEntryValue",
                 "all",
                 "pcbfiles.lst",
                 {key::backspace, key::home, 'x', key::del, key::escape},
                 "pcbfiles.lst",
                 "pcbfiles.lst"},
        EditCase{"OverwriteOnAFullFieldReplaces",
                 "all",
                 "abcd",
                 {key::home, key::insert, 'x', 'y', enter},
                 "xycd",
                 "xycd"},
        EditCase{"InsertOnAFullFieldDropsTheLast",
                 "all",
                 "abcd",
                 {key::home, 'x', enter},
                 "xabc",
                 "xabc"},
        EditCase{"SecondInsKeyInsertsAgain",
                 "all",
                 "abcd",
                 {key::home, key::insert, key::insert, 'x', enter},
                 "xabc",
                 "xabc"},
        EditCase{"TabClosesLikeEnter", "nums", " 5 ", {key::tab}, "5  ", " 5 "},
        EditCase{"CursorUpCloses", "nums", " 5 ", {key::up}, "5  ", " 5 "},
        EditCase{"CursorDownCloses", "nums", " 5 ", {key::down}, "5  ", " 5 "}),
    [](const ::testing::TestParamInfo<EditCase>& param_info) {
        // The name becomes part of the test's name, so each case needs a unique one made of
        // letters, digits or underscores.
        return std::string(param_info.param.name);
    });

TEST_F(FieldEditor, DrawsTheFieldInItsColoursAtTheCursor)
{
    edit("all", "ab  ", {enter});
    // Six cells are read from one column before the four-cell field, so that a field drawn too far
    // left or too wide would show. The attributes on both sides must still be the 0x07 of the
    // blanked screen.
    EXPECT_EQ(screen_text(screen, field_row, field_column - 1, 6), " ab   ");
    EXPECT_EQ(attribute_at(screen, field_row, field_column - 1), 0x07);
    for (int offset = 0; offset < 4; ++offset)
        EXPECT_EQ(attribute_at(screen, field_row, field_column + offset), attribute_of(0, 7));
    EXPECT_EQ(attribute_at(screen, field_row, field_column + 4), 0x07);
}

TEST_F(FieldEditor, ShowsTheCursorAtTheEditingPlaceWhileWaiting)
{
    console.keyboard.typed = {key::home, key::right};
    std::string value = "ab  ";
    // Neither key closes the field, so the editor asks for a third and the empty queue ends the
    // call with std::logic_error. What the screen holds then is what a user sees while the editor
    // waits: Home goes to a, cursor-right to b, one column past the field's start.
    EXPECT_THROW(edit_field(console, "all", value, 0, 7), std::logic_error);
    EXPECT_EQ(screen.cursor_row, field_row);
    EXPECT_EQ(screen.cursor_column, field_column + 1);
    EXPECT_EQ(screen.cursor_visible, 1);
}

TEST_F(FieldEditor, LeavesTheCursorHiddenAtItsLastPlaceInTheEntryColours)
{
    edit("all", "abcd", {key::home, key::right, enter});
    EXPECT_EQ(screen.cursor_row, field_row);
    EXPECT_EQ(screen.cursor_column, field_column + 1);
    EXPECT_EQ(screen.cursor_visible, 0);
    EXPECT_EQ(current_attribute(console), attribute_of(15, 1));
    // Printing a letter without locating first proves that the text position, not just the visible
    // cursor, stayed on b, and that the entry colours are in force again for output.
    print_text(console, "Z");
    EXPECT_EQ(character_at(screen, field_row, field_column + 1), 'Z');
    EXPECT_EQ(attribute_at(screen, field_row, field_column + 1), attribute_of(15, 1));
}

TEST_F(FieldEditor, EscLeavesTheTextPositionJustAfterTheField)
{
    edit("all", "abcd", {key::home, key::escape});
    // Home had put the cursor on the first place, yet Esc ends at column 43 + 4 = 47, because
    // restoring the entry value moves the position past the whole field. Enter, in the test
    // before, leaves it where it was.
    EXPECT_EQ(screen.cursor_column, field_column + 4);
    EXPECT_EQ(screen.cursor_visible, 0);
}

TEST_F(FieldEditor, InsSwitchesTheCursorShape)
{
    console.keyboard.typed = {key::insert};
    std::string value = "a";
    EXPECT_THROW(edit_field(console, "all", value, 0, 7), std::logic_error);
    EXPECT_EQ(screen.cursor_top_line, 0);
    EXPECT_EQ(screen.cursor_bottom_line, 13);
    edit("all", "a", {key::insert, key::insert, enter});
    EXPECT_EQ(screen.cursor_top_line, 11);
    EXPECT_EQ(screen.cursor_bottom_line, 12);
}

TEST_F(FieldEditor, BlockCursorLeftByOneFieldStaysWhileTheNextInserts)
{
    edit("all", "a", {key::insert, enter});
    // A new text position keeps the second field clear of the first one, which ended in overwrite
    // mode with the block cursor.
    locate(console, 5, 1);
    std::string value = "ab";
    console.keyboard.typed = {key::home, 'x', enter};
    edit_field(console, "all", value, 0, 7);
    // "xa" shows inserting: x pushed a along and b fell off. Overwriting would have given "xb". So
    // the mode starts afresh with each field, while the cursor shape carries over until Ins is
    // pressed.
    EXPECT_EQ(value, "xa");
    EXPECT_EQ(screen.cursor_top_line, 0);
    EXPECT_EQ(screen.cursor_bottom_line, 13);
}

TEST_F(FieldEditor, FieldAfterAFullWindowRowBeginsOnTheNextRow)
{
    locate(console, 2, 1);
    // The window is 54 columns wide, so the dashes fill screen row 16 from column 12 to 65 and the
    // text position wraps to the next row.
    print_text(console, std::string(54, '-'));
    edit("nums", "1 ", {enter});
    EXPECT_EQ(screen_text(screen, 17, 12, 2), "1 ");
    // Column 66 lies just right of the window; a blank there shows that nothing ran over its edge.
    EXPECT_EQ(character_at(screen, 16, 66), ' ');
}

} // namespace
