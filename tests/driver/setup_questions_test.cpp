/*
 * Plays lists of typed keys into the setup questions, then checks the answers they return and the
 * text, colours and cursor they leave in the question window. The fixture pairs a text screen with
 * a console built on it, so what a question draws can be read back. Some runs let the keys run out
 * so that a question stops at its field and can be looked at; others type a complete answer and
 * compare the result. Key lists start from the default already in the field, which is why many
 * begin with backspaces.
 */
#include "frontend/driver/setup_questions.h"

#include "frontend/driver/dupe_finder_handoff.h"
#include "frontend/ui/text_window.h"
#include "tests/support/screen_text.h"
#include "tests/support/temporary_directory.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr KeyCode enter = key::enter, backspace = key::backspace;
// In the screen cases the directory range questions expect red_field and the other questions
// grey_field.
constexpr std::uint8_t grey_field = attribute_of(0, 7), red_field = attribute_of(15, 4);

// GoogleTest builds a new fixture for each test, so no screen contents pass between tests. A loop
// inside one test keeps the same console, however, and its later cases run on whatever the earlier
// ones left behind.
class SetupQuestions : public ::testing::Test {
  protected:
    void SetUp() override
    {
        fill_with_blanks(screen);
        set_question_window(console);
        // These colours are the ones the tests later expect around a field, as attribute_of(15,
        // 1), so the two must be changed together.
        set_colours(console, 15, 1);
        clear_window(console);
    }

    void type(const std::vector<KeyCode>& keys)
    {
        // Assigning replaces the whole queue, so keys left unread by one case cannot answer the
        // next one.
        console.keyboard.typed.assign(keys.begin(), keys.end());
    }

    // Runs a question until it waits for a key that was not typed.
    void run_until_waiting(const std::function<void(Console&)>& question,
                           const std::vector<KeyCode>& keys)
    {
        type(keys);
        // Reading past the last typed key throws std::logic_error, which leaves the half-answered
        // question on the screen to be examined. A question that finishes with the given keys
        // throws nothing and fails here.
        EXPECT_THROW(question(console), std::logic_error);
    }

    // A row of the question window, counted from 1, without its trailing blanks.
    std::string window_row_text(int row) const
    {
        // The window row is counted from 1, hence the minus one. The 54 columns read are one full
        // row of the window, the width at which long text wraps.
        std::string text =
            screen_text(screen, question_window.top_row + row - 1, question_window.left_column, 54);
        // On a row of blanks find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
        // text is erased and the row compares equal to "".
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    // Members are initialised in the order of their declaration, and console is built from screen,
    // so screen has to stay first.
    TextScreen screen;
    Console console{screen};
};

// What a question shows while its field waits for the first key of its answer.
struct QuestionScreen {
    const char* name;
    std::function<void(Console&)> question;
    std::vector<KeyCode> keys; // the answers before the field looked at
    // Window rows with the text expected on them, without trailing blanks. Rows that are not
    // listed are not checked.
    std::vector<std::pair<int, const char*>> rows;
    // Row and column of the field's first cell, both counted from 1 inside the window.
    int field_row;
    int field_column;
    // The field's full contents including its blanks, because the test takes the field's width
    // from this length: "3 " stands for a field of two cells.
    const char* field;
    std::uint8_t field_attribute;
    // Window column where the next key would go. It is just behind the default text, so "1  " at
    // column 44 gives 45, while an empty field at column 45 gives 45 itself.
    int cursor_column;
};

// GoogleTest finds this by argument-dependent lookup when it describes a parameter, so it must
// stay in the namespace of QuestionScreen. Without it the struct would be printed as raw bytes.
void PrintTo(const QuestionScreen& question_screen, std::ostream* out)
{
    *out << question_screen.name;
}

// SetupQuestions already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class QuestionScreens : public SetupQuestions,
                        public ::testing::WithParamInterface<QuestionScreen> {};

TEST_P(QuestionScreens, ShowTheTextAndTheFieldInPlace)
{
    const QuestionScreen& expected = GetParam();
    run_until_waiting(expected.question, expected.keys);
    for (const auto& [row, text] : expected.rows)
        EXPECT_EQ(window_row_text(row), text) << "window row " << row;
    int width = static_cast<int>(std::string_view(expected.field).size());
    // Window positions count from 1, so row 1 is top_row itself and one is taken off before
    // adding; the column below works the same way.
    int screen_row = question_window.top_row + expected.field_row - 1;
    int screen_column = question_window.left_column + expected.field_column - 1;
    EXPECT_EQ(screen_text(screen, screen_row, screen_column, width), expected.field);
    for (int offset = 0; offset < width; ++offset)
        EXPECT_EQ(attribute_at(screen, screen_row, screen_column + offset),
                  expected.field_attribute);
    // The cell left of the field must keep the window's colours, which pins down where the field
    // begins. A case therefore needs a field_column of at least 2 to stay inside the window.
    EXPECT_EQ(attribute_at(screen, screen_row, screen_column - 1), attribute_of(15, 1));
    EXPECT_EQ(screen.cursor_row, screen_row);
    EXPECT_EQ(window_column(console), expected.cursor_column);
}

// This and the next five functions give the questions the common signature that
// QuestionScreen::question stores. Their answers can be dropped, since these runs end in an
// exception before an answer is returned.
void naming_mode(Console& console)
{
    ask_naming_mode(console);
}

void directory_range(Console& console)
{
    // A throwaway target: the screen cases look at the prompt and not at the list of listings.
    RunOptions options;
    ask_directory_range(console, options);
}

void listing_file_name(Console& console)
{
    ask_listing_file_name(console);
}

void header_layout(Console& console)
{
    ask_header_layout(console);
}

void delete_listings(Console& console)
{
    ask_delete_listings(console);
}

void finder_options(Console& console)
{
    ask_finder_options(console);
}

// The keys of a case walk through the earlier questions first. NumberColumn chooses C, then
// accepts 12, 3 and 20 with enter, and stops at the fourth custom question. EndForStartTwelve
// types 2 behind the default 1, so the start becomes 12 and the next prompt shows 12 as its lower
// limit. The name line field is as wide as the first entry line's answer: after 12 it has two
// cells, "3 ", with the cursor behind the 3.
INSTANTIATE_TEST_SUITE_P(
    Questions, QuestionScreens,
    ::testing::Values(QuestionScreen{"NamingMode",
                                     naming_mode,
                                     {},
                                     {{1, ""},
                                      {2, "Are your files named  DIRxx   OR"},
                                      {3, "descriptive Names     OR"},
                                      {4, "all dirs in 1 file   (D/N/1) ? D"}},
                                     4,
                                     32,
                                     "D",
                                     grey_field,
                                     33},
                      QuestionScreen{"Start",
                                     directory_range,
                                     {},
                                     {{3, "Which directory # to START with (1 - 500)? 1"}},
                                     3,
                                     44,
                                     "1  ",
                                     red_field,
                                     45},
                      QuestionScreen{"EndForStartTwelve",
                                     directory_range,
                                     {'2', enter},
                                     {{4, "Which directory # to  END  with( 12 - 999)?"}},
                                     4,
                                     45,
                                     "   ",
                                     red_field,
                                     45},
                      QuestionScreen{"ListingFileName",
                                     listing_file_name,
                                     {},
                                     {{3, "What is the file name of the 1 file ? pcbfiles.lst"}},
                                     3,
                                     39,
                                     "pcbfiles.lst",
                                     grey_field,
                                     51},
                      QuestionScreen{"HeaderStandard",
                                     header_layout,
                                     {},
                                     {{1, ""},
                                      {2, "Which file header standard do you use?"},
                                      {3, ""},
                                      {4, "cHannel1 - Custom - Wolkin!   (H/C/W)? H"}},
                                     4,
                                     40,
                                     "H",
                                     grey_field,
                                     41},
                      QuestionScreen{"FirstEntryLine",
                                     header_layout,
                                     {backspace, 'c', enter},
                                     {{1, "In your file of filenames, what line"},
                                      {2, "contains the first actual file name ? 12"}},
                                     2,
                                     39,
                                     "12",
                                     grey_field,
                                     41},
                      QuestionScreen{"NameLineAsWideAsTheFirstEntryLine",
                                     header_layout,
                                     {backspace, 'c', enter, enter},
                                     {{3, "Which line includes the directory name ? 3"}},
                                     3,
                                     42,
                                     "3 ",
                                     grey_field,
                                     43},
                      QuestionScreen{"NumberColumn",
                                     header_layout,
                                     {backspace, 'c', enter, enter, enter, enter},
                                     {{3, "Which line includes the directory name ? 3"},
                                      {4, "What is the left column of the directory NAME ? 20"},
                                      {5, "What is the left column of the directory NUMBER ?  0"}},
                                     5,
                                     51,
                                     " 0",
                                     grey_field,
                                     53},
                      QuestionScreen{"DeleteListings",
                                     delete_listings,
                                     {},
                                     {{1, "You may need to delete files as we go to make disk"},
                                      {2, "           space for the new file."},
                                      {3, ""},
                                      {4, "Delete file listings after reading (y/n)? N"}},
                                     4,
                                     43,
                                     "N",
                                     grey_field,
                                     44},
                      QuestionScreen{"MatchMode",
                                     finder_options,
                                     {},
                                     {{1, ""},
                                      {2, "Hunt for dupes by matching the"},
                                      {3, "FULL name or SHORTened name (F/S) ? F"}},
                                     3,
                                     37,
                                     "F",
                                     grey_field,
                                     38},
                      QuestionScreen{"PrinterCodes",
                                     finder_options,
                                     {enter},
                                     {{1, ""},
                                      {2, "Embed printer codes for compressed print"},
                                      {3, "in the text file?     EPSON - dot matrix"},
                                      {4, "LASERJET  or  NONE     (E/L/N)   ? E"}},
                                     4,
                                     36,
                                     "E",
                                     grey_field,
                                     37}),
    [](const ::testing::TestParamInfo<QuestionScreen>& param_info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them to
        // be unique within the suite, so keep to that when adding cases.
        return std::string(param_info.param.name);
    });

TEST_F(SetupQuestions, NamingModeByTheAnswerInUpperCase)
{
    // An emptied field means names, not the default D. Escape ends the question without enter and
    // gives the same answer as the untouched default, whatever was typed before it.
    const std::vector<std::pair<std::vector<KeyCode>, NamingMode>> cases = {
        {{enter}, NamingMode::dir_numbers},
        {{backspace, 'd', enter}, NamingMode::dir_numbers},
        {{backspace, 'n', enter}, NamingMode::names},
        {{backspace, '1', enter}, NamingMode::one_file},
        {{backspace, enter}, NamingMode::names},
        {{backspace, 'x', key::escape}, NamingMode::dir_numbers},
    };
    for (const auto& [keys, answer] : cases) {
        type(keys);
        EXPECT_EQ(ask_naming_mode(console), answer);
    }
}

struct RangeCase {
    const char* name;
    // Keys for both the start and the end question, including the answers that are refused on the
    // way.
    std::vector<KeyCode> keys;
    std::int16_t first;
    std::int16_t last;
};

class DirectoryRange : public SetupQuestions, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(DirectoryRange, FillsTheListingList)
{
    const RangeCase& range = GetParam();
    RunOptions options;
    type(range.keys);
    EXPECT_EQ(ask_directory_range(console, options), RangeOutcome::listings_chosen);
    // An empty queue shows that the refused answers really were asked again: had one been
    // accepted, later keys would be left over.
    EXPECT_TRUE(console.keyboard.typed.empty());
    std::vector<std::string> expected;
    // Both ends are included and the numbers are not padded, so 7 to 9 gives dir7, dir8 and dir9,
    // and 500 to 999 gives 500 names.
    for (int number = range.first; number <= range.last; ++number)
        expected.push_back("dir" + std::to_string(number));
    EXPECT_EQ(options.listing_list, expected);
    EXPECT_EQ(options.listing_list.size(), static_cast<std::size_t>(range.last - range.first + 1));
    EXPECT_EQ(options.first_directory_number, range.first);
    // After the last answer the first window row is blank and the cursor is back in column 1,
    // ready for the next question.
    EXPECT_EQ(window_row_text(1), "");
    EXPECT_EQ(window_column(console), 1);
}

// A refused answer is not kept here. After 501 the start field holds its default 1 again, so one
// backspace and 7 give 7. After an end of 6 below a start of 7 the field is empty again, so 9
// gives 9 and not 69. An empty end is refused as often as it is entered.
INSTANTIATE_TEST_SUITE_P(
    Answers, DirectoryRange,
    ::testing::Values(
        RangeCase{"EndAskedUntilANumber", {enter, enter, enter, '4', '0', enter}, 1, 40},
        RangeCase{"StartAboveFiveHundredAskedAgain",
                  {backspace, '5', '0', '1', enter, backspace, '7', enter, '7', enter},
                  7,
                  7},
        RangeCase{"EndBelowStartAskedAgain", {backspace, '7', enter, '6', enter, '9', enter}, 7, 9},
        RangeCase{"HighestStartAndEnd",
                  {backspace, '5', '0', '0', enter, '9', '9', '9', enter},
                  500,
                  999}),
    [](const ::testing::TestParamInfo<RangeCase>& param_info) {
        return std::string(param_info.param.name);
    });

TEST_F(SetupQuestions, StartZeroAsksForTheDupeFinderAlone)
{
    RunOptions options;
    // There are no keys for an end question, so asking one would throw; a start of 0 has to finish
    // the question by itself.
    type({backspace, '0', enter});
    EXPECT_EQ(ask_directory_range(console, options), RangeOutcome::dupe_finder_alone);
    EXPECT_TRUE(options.listing_list.empty());
    EXPECT_TRUE(console.keyboard.typed.empty());
}

TEST_F(SetupQuestions, ListingFileNameFilledToTwelve)
{
    // The answer is always twelve characters long here. Home and three deletes turn pcbfiles.lst
    // into files.lst, x is inserted in front, and the ten characters of xfiles.lst are filled up
    // with two blanks. The parentheses in the last case matter: braces would make a list of two
    // keys instead of twelve backspaces.
    const std::vector<std::pair<std::vector<KeyCode>, std::string>> cases = {
        {{enter}, "pcbfiles.lst"},
        {{key::home, key::del, key::del, key::del, 'x', enter}, "xfiles.lst  "},
        {std::vector<KeyCode>(12, backspace), ""},
    };
    // The pair is copied, not bound by reference, because the loop may append to keys while cases
    // is const. An empty name marks the case of twelve backspaces, which still lacks its enter and
    // expects twelve blanks.
    for (auto [keys, name] : cases) {
        if (name.empty())
            keys.push_back(enter);
        type(keys);
        EXPECT_EQ(ask_listing_file_name(console), name.empty() ? std::string(12, ' ') : name);
    }
}

struct LayoutCase {
    const char* name;
    std::vector<KeyCode> keys;
    // The values follow the order of the custom questions: first entry line, directory name line,
    // name column, number column. Accepting all four defaults gives 12, 3, 20 and 0, which equals
    // channel1_layout.
    HeaderLayout layout;
};

class HeaderLayouts : public SetupQuestions, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(HeaderLayouts, SetTheLayout)
{
    type(GetParam().keys);
    EXPECT_EQ(ask_header_layout(console), GetParam().layout);
    EXPECT_TRUE(console.keyboard.typed.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HeaderLayouts,
    ::testing::Values(LayoutCase{"DefaultKeepsChannel1", {enter}, channel1_layout},
                      LayoutCase{"BlankKeepsChannel1", {backspace, enter}, channel1_layout},
                      LayoutCase{"SmallWGivesWolkin", {backspace, 'w', enter}, wolkin_layout},
                      LayoutCase{"CustomDefaults",
                                 {backspace, 'c', enter, enter, enter, enter, enter},
                                 channel1_layout},
                      LayoutCase{"NameLineFromFirstEntryLineAskedAgain",
                                 {backspace, 'C', enter, backspace, backspace, '5', enter,
                                  backspace, '5', enter, backspace, '4', enter, enter, enter},
                                 HeaderLayout{5, 4, 20, 0}},
                      LayoutCase{"NameLineOfTwoDigits",
                                 {backspace, 'c', enter, backspace, backspace, '1', '3', enter,
                                  backspace, '1', '0', enter, backspace, backspace, '3', '0', enter,
                                  enter},
                                 HeaderLayout{13, 10, 30, 0}},
                      LayoutCase{"NameLineZeroAskedAgainInAFieldOfTwo",
                                 {backspace, 'c', enter, backspace, backspace, '5', '7', enter,
                                  backspace, '0', enter, backspace, '5', '6', enter, enter, enter},
                                 HeaderLayout{57, 56, 20, 0}},
                      LayoutCase{"FirstEntryLineZeroAskedAgainWithOneDigit",
                                 {backspace, 'c', enter, backspace, backspace, '0', enter,
                                  backspace, '9', '8', enter, enter, enter, enter},
                                 HeaderLayout{9, 3, 20, 0}},
                      LayoutCase{"FirstEntryLineOneLeavesNoNameLineAndIsAskedAgain",
                                 {backspace, 'c', enter, backspace, backspace, '1', enter,
                                  backspace, '2', enter, backspace, '1', enter, enter, enter},
                                 HeaderLayout{2, 1, 20, 0}},
                      LayoutCase{"ColumnsAboveSeventyFourAskedAgain",
                                 {backspace, 'c', enter, enter,     enter,     backspace, backspace,
                                  '7',       '5', enter, backspace, '1',       enter,     backspace,
                                  backspace, '7', '5',   enter,     backspace, '4',       enter},
                                 HeaderLayout{12, 3, 71, 74}}),
    [](const ::testing::TestParamInfo<LayoutCase>& param_info) {
        return std::string(param_info.param.name);
    });

TEST_F(SetupQuestions, RejectedCustomAnswerAskedAgainRightAfterItsField)
{
    // The first entry line becomes 5, then 5 is refused as the name line because it is not above
    // the entries. The keys end at the second asking.
    run_until_waiting(header_layout, {backspace, 'c', enter, backspace, backspace, '5', enter,
                                      backspace, '5', enter});
    // The question and its answer take 42 columns. The repeat starts straight behind them, fits 12
    // characters into the 54 columns and wraps in the middle of a word. Its field already shows
    // the refused 5.
    EXPECT_EQ(window_row_text(3), "Which line includes the directory name ? 5Which line i");
    EXPECT_EQ(window_row_text(4), "ncludes the directory name ? 5");
    EXPECT_EQ(attribute_at(screen, 18, 12 + 29), grey_field);
    EXPECT_EQ(attribute_at(screen, 18, 12 + 30), attribute_of(15, 1));
    EXPECT_EQ(window_column(console), 31);
}

TEST_F(SetupQuestions, ListingsAreDeletedOnYInEitherCase)
{
    // An emptied field counts as no, so listings are deleted only after an explicit y or Y.
    const std::vector<std::pair<std::vector<KeyCode>, DeleteListings>> cases = {
        {{enter}, DeleteListings::no},
        {{backspace, 'y', enter}, DeleteListings::yes},
        {{backspace, 'Y', enter}, DeleteListings::yes},
        {{backspace, 'n', enter}, DeleteListings::no},
        {{backspace, enter}, DeleteListings::no},
    };
    for (const auto& [keys, answer] : cases) {
        type(keys);
        EXPECT_EQ(ask_delete_listings(console), answer);
    }
}

TEST_F(SetupQuestions, FinderOptionLettersFollowTheToken)
{
    // Each pair of answers builds the tail: S adds s, then L or E adds l or e, in that order. F, N
    // and emptied fields add nothing. Two plain enters accept F and E, which gives PW7e.
    const std::vector<std::pair<std::vector<KeyCode>, std::string>> cases = {
        {{enter, enter}, "PW7e"},
        {{backspace, 's', enter, backspace, 'l', enter}, "PW7sl"},
        {{backspace, 'S', enter, backspace, 'E', enter}, "PW7se"},
        {{backspace, 'f', enter, backspace, 'n', enter}, "PW7"},
        {{backspace, enter, backspace, enter}, "PW7"},
    };
    for (const auto& [keys, tail] : cases) {
        type(keys);
        EXPECT_EQ(command_tail_for(ask_finder_options(console)), tail);
    }
}

} // namespace
