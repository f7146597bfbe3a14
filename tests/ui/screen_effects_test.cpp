/*
 * Checks the name pattern, the striped wipe, the closing dissolve and the title box by comparing
 * screen cells with images. An image is a run of byte pairs, character then attribute, row by row
 * from the top left, and a saved screen has the same form, so the two can be compared directly.
 * The effects draw through the console, and its clock adds up the time they take, which lets the
 * tests check durations. The title tests build on the same fixture, with the pattern already on
 * the screen under the box.
 */
#include "frontend/ui/screen_effects.h"

#include "frontend/ui/cell_order.h"
#include "frontend/ui/text_window.h"
#include "frontend/ui/title.h"
#include "tests/support/screen_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

constexpr std::uint8_t shadow_attribute = 0x08;
constexpr std::uint8_t title_attribute = 0x1F;

// A screen whose every cell differs from its neighbours in character and attribute.
ScreenImage varied_image()
{
    ScreenImage image;
    for (int cell = 0; cell < screen_rows * screen_columns; ++cell) {
        // Cells next to each other differ by 1, and cells one above the other by 80; neither is a
        // multiple of 90 or 127, so a copy shifted by a row or a column is noticed. The pair of
        // values repeats only after 90 * 127 = 11430 cells, far more than the screen's 2000, so
        // each cell is unique. Attributes run from 1 to 127.
        image.push_back(static_cast<std::uint8_t>('!' + cell % 90));
        image.push_back(static_cast<std::uint8_t>(cell % 127 + 1));
    }
    return image;
}

void show_image(TextScreen& screen, const ScreenImage& image)
{
    // The image may be longer than the screen, as the name pattern is, but must not be shorter;
    // the surplus is left out.
    std::copy(image.begin(), image.begin() + screen_bytes, screen.cells.begin());
}

class ScreenEffects : public testing::Test {
  protected:
    TextScreen screen;
    Console console{screen};
};

TEST_F(ScreenEffects, NamePatternRowsStartTwelveCellsFurtherIntoTheName)
{
    ScreenImage image = name_pattern_image();
    // 119 repeats of 17 cells make 2023 cells, a little more than the 2000 of the screen.
    ASSERT_EQ(image.size(), 2u * 119 * 17);
    show_image(screen, image);

    EXPECT_EQ(screen_text(screen, 1, 1, 25), "Pruneway         Pruneway");
    // Row 2 begins at cell 80, and 80 = 4 * 17 + 12, so it starts at the thirteenth cell of the
    // name's repeat. Five blanks remain there before the next name.
    EXPECT_EQ(screen_text(screen, 2, 1, 13), "     Pruneway");
    for (int column = 1; column <= 17; ++column) {
        // Columns 6 to 8 hold "way", which has a colour of its own; the blanks after the name
        // share the colour of "Prune".
        bool last_part = column >= 6 && column <= 8;
        EXPECT_EQ(attribute_at(screen, 1, column), last_part ? 0x74 : 0x70) << column;
    }
}

TEST_F(ScreenEffects, WipeFrameBringsInTheFirstColumnsOfEveryStripe)
{
    fill_with_blanks(screen);
    ScreenImage old_screen = save_screen(console);
    ScreenImage image = varied_image();
    for (int frame = 1; frame <= 5; ++frame) {
        // Each frame starts again from the old screen, so a frame is judged alone and cannot pass
        // on stripes copied by an earlier one.
        ScreenImage work_image = old_screen;
        copy_wipe_stripes(work_image, image, frame);
        for (int row = 1; row <= screen_rows; ++row)
            for (int column = 1; column <= screen_columns; ++column) {
                // Stripes are five columns wide. Frame 2 takes columns 1, 2, 6, 7, 11, 12 and so
                // on from the image; by frame 5 no old column is left.
                const ScreenImage& expected = (column - 1) % 5 < frame ? image : old_screen;
                int offset = cell_offset(row, column);
                ASSERT_EQ(work_image[offset], expected[offset])
                    << "frame " << frame << " row " << row << " column " << column;
                ASSERT_EQ(work_image[offset + 1], expected[offset + 1])
                    << "frame " << frame << " row " << row << " column " << column;
            }
    }
}

TEST_F(ScreenEffects, WipeShowsTheImageInFiveRetracesAndPutsTheCursorBack)
{
    fill_with_blanks(screen);
    screen.cursor_row = 10;
    screen.cursor_column = 20;
    set_colours(console, 15, 1);
    ScreenImage image = name_pattern_image();

    striped_wipe(console, image);

    // The range is bounded by the screen's cells, since the image is longer.
    EXPECT_TRUE(std::equal(screen.cells.begin(), screen.cells.end(), image.begin()));
    // Five frames at 70 retraces a second come to about 0.071 seconds.
    EXPECT_DOUBLE_EQ(console.clock.elapsed_seconds, 5.0 / 70);
    EXPECT_EQ(screen.cursor_row, 10);
    EXPECT_EQ(screen.cursor_column, 20);
    EXPECT_EQ(current_attribute(console), 0x1F);
}

TEST_F(ScreenEffects, WipeWithTheScreenItselfChangesNothing)
{
    show_image(screen, varied_image());
    ScreenImage before = save_screen(console);
    // Old and new picture are the same here, so any cell the wipe misplaced would differ from the
    // copy taken before.
    striped_wipe(console, before);
    EXPECT_EQ(save_screen(console), before);
}

TEST_F(ScreenEffects, DissolveGivesBackTheSavedScreenWithTheCursorUnmoved)
{
    show_image(screen, varied_image());
    ScreenImage saved = save_screen(console);
    ASSERT_EQ(saved.size(), 4000u);
    // A different picture must be up before the dissolve, or a dissolve that did nothing would
    // pass.
    show_image(screen, name_pattern_image());
    screen.cursor_row = 7;
    screen.cursor_column = 33;

    closing_dissolve(console, saved);

    EXPECT_EQ(save_screen(console), saved);
    EXPECT_EQ(screen.cursor_row, 7);
    EXPECT_EQ(screen.cursor_column, 33);
    // The total is made up of many small waits, so it is compared with a tolerance.
    EXPECT_NEAR(console.clock.elapsed_seconds, 0.5, 0.01);
}

TEST(DissolveCellOrder, NamesEveryCellOnce)
{
    std::set<int> cells;
    for (const CellPosition& position : dissolve_cell_order()) {
        ASSERT_LT(position.row, screen_rows);
        ASSERT_LT(position.column, screen_columns);
        // Positions count from 0 here, unlike the rows and columns of the screen functions, which
        // count from 1. Row and column become one cell number, so the size of the set is the
        // number of different cells reached.
        cells.insert(position.row * screen_columns + position.column);
    }
    EXPECT_EQ(cells.size(), 2000u);
}

TEST(DissolveCellOrder, JumpsAboutTheScreen)
{
    const CellOrder& order = dissolve_cell_order();
    int steps_to_a_neighbour = 0;
    for (std::size_t cell = 1; cell < order.size(); ++cell) {
        int row_step = order[cell].row - order[cell - 1].row;
        int column_step = order[cell].column - order[cell - 1].column;
        // Diagonal neighbours count too. Going row by row would score 25 * 79 = 1975 such steps,
        // against the fewer than 100 allowed.
        if (std::abs(row_step) <= 1 && std::abs(column_step) <= 1)
            ++steps_to_a_neighbour;
    }
    EXPECT_LT(steps_to_a_neighbour, 100);

    std::set<int> rows, columns;
    // The first 100 cells must already be spread widely; row by row they would touch just two
    // rows.
    for (std::size_t cell = 0; cell < 100; ++cell) {
        rows.insert(order[cell].row);
        columns.insert(order[cell].column);
    }
    EXPECT_GE(rows.size(), 20u);
    EXPECT_GE(columns.size(), 40u);
}

class Title : public ScreenEffects {
  protected:
    ScreenImage pattern = name_pattern_image();

    void SetUp() override
    {
        // The title is drawn over the pattern, so the pattern has to be on the screen first. The
        // kept copy is what the tests compare with afterwards.
        show_image(screen, pattern);
        show_title(console);
    }

    std::uint8_t pattern_character(int row, int column) const
    {
        return pattern[cell_offset(row, column)];
    }
};

TEST_F(Title, ShadowKeepsThePatternCharactersInDarkGreyOnBlack)
{
    auto expect_shadow = [&](int row, int column) {
        EXPECT_EQ(character_at(screen, row, column), pattern_character(row, column))
            << row << "," << column;
        EXPECT_EQ(attribute_at(screen, row, column), shadow_attribute) << row << "," << column;
    };
    // The shadow lies one column right of the box and one row below it. It starts at row 4 and at
    // column 13, two cells in from the box's top and left edges, and the two strips meet at row
    // 11, column 67.
    for (int row = 4; row <= 10; ++row)
        expect_shadow(row, 67);
    for (int column = 13; column <= 67; ++column)
        expect_shadow(11, column);
}

TEST_F(Title, FrameStandsAtRowsTwoAndTenColumnsElevenAndSixtySix)
{
    // A corner, 54 edge characters and another corner make the 56 columns from 11 to 66.
    EXPECT_EQ(screen_text(screen, 2, 11, 56), "\xD5" + std::string(54, '\xCD') + "\xB8");
    EXPECT_EQ(screen_text(screen, 10, 11, 56), "\xD4" + std::string(54, '\xCD') + "\xBE");
    for (int row = 3; row <= 9; ++row) {
        EXPECT_EQ(character_at(screen, row, 11), 0xB3) << row;
        EXPECT_EQ(character_at(screen, row, 66), 0xB3) << row;
    }
    for (int column = 11; column <= 66; ++column) {
        EXPECT_EQ(attribute_at(screen, 2, column), title_attribute) << column;
        EXPECT_EQ(attribute_at(screen, 10, column), title_attribute) << column;
    }
}

TEST_F(Title, WindowHoldsOnlyTheWelcomeLinesAtTheirCentredColumns)
{
    struct WelcomeLine {
        int row;
        int column;
        std::string text;
    };
    const WelcomeLine lines[] = {
        {4, 16, "Welcome to the WOLKIN! file dupe chaser, seeker,"},
        {5, 20, "and maybe even finder (only by accident)."},
        {7, 16, "This program organizes the DIR's into a standard"},
        {8, 18, "format then puts the Dupes in BBS_DIRS.DUP."},
    };
    std::string expected_rows[10];
    // Starting from blank rows means that stray text anywhere inside the frame fails the
    // comparison, in rows without a welcome line as well.
    for (int row = 3; row <= 9; ++row)
        expected_rows[row] = std::string(54, ' ');
    // Column 12 is the first inside the frame, so screen column 16 becomes index 4. As many blanks
    // are replaced as the text is long, which keeps each row at 54 characters.
    for (const WelcomeLine& line : lines)
        expected_rows[line.row].replace(line.column - 12, line.text.size(), line.text);

    for (int row = 3; row <= 9; ++row) {
        EXPECT_EQ(screen_text(screen, row, 12, 54), expected_rows[row]) << row;
        for (int column = 12; column <= 65; ++column)
            ASSERT_EQ(attribute_at(screen, row, column), title_attribute) << row << "," << column;
    }
}

TEST_F(Title, LeavesTheFullScreenWindowAndTheCursorOnRowNine)
{
    EXPECT_EQ(console.window, full_screen_window);
    EXPECT_EQ(current_attribute(console), title_attribute);
    EXPECT_EQ(screen.cursor_row, 9);
    EXPECT_EQ(screen.cursor_column, 1);
    // The time is all the title's own: copying the pattern in SetUp does not touch the clock.
    EXPECT_DOUBLE_EQ(console.clock.elapsed_seconds, 0.5);
}

TEST_F(Title, LeavesThePatternOutsideTheBoxAndItsShadow)
{
    for (int row = 1; row <= screen_rows; ++row)
        for (int column = 1; column <= screen_columns; ++column) {
            // The box takes 9 * 56 = 504 cells and the shadow 7 + 55 = 62, so 1434 cells are left
            // to compare with the pattern, in both character and attribute.
            bool in_box = row >= 2 && row <= 10 && column >= 11 && column <= 66;
            bool in_shadow = (column == 67 && row >= 4 && row <= 10) ||
                             (row == 11 && column >= 13 && column <= 67);
            if (in_box || in_shadow)
                continue;
            int offset = cell_offset(row, column);
            ASSERT_EQ(screen.cells[offset], pattern[offset]) << row << "," << column;
            ASSERT_EQ(screen.cells[offset + 1], pattern[offset + 1]) << row << "," << column;
        }
}

} // namespace
