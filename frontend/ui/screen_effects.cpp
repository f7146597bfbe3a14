/*
 * Makes full-screen images and brings them onto the console's screen in timed steps. An image is a
 * run of byte pairs, character then attribute, in the layout of the screen's cells; save_screen
 * and name_pattern_image produce them, striped_wipe and closing_dissolve show them. Both effects
 * read the image at the offset of every screen cell, so it must cover the whole screen; a longer
 * one has its tail ignored.
 */
#include "frontend/ui/screen_effects.h"

#include "frontend/ui/cell_order.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view product_name = "Pruneway";
constexpr int name_first_part_length = 5;
constexpr int pattern_blanks = 9;
// A unit is 5 + 3 + 9 = 17 cells, so 119 of them make 2023, enough for the 2000 cells of the
// screen.
constexpr int pattern_repeats = 119;
// The name pattern: black on light grey, its last part red on light grey.
constexpr std::uint8_t name_first_part_attribute = attribute_of(colour::black, colour::light_grey);
constexpr std::uint8_t name_last_part_attribute = attribute_of(colour::red, colour::light_grey);

constexpr int stripe_width_columns = 5;
// Must equal the stripe width: frame n shows the first n columns of each stripe, so only frame 5
// completes the image.
constexpr int wipe_frames = 5;

// The dissolve shows itself in this many steps, waiting between them.
constexpr int dissolve_steps = 20;
constexpr double dissolve_seconds = 0.5;

void append_cell(ScreenImage& image, char character, std::uint8_t attribute)
{
    image.push_back(static_cast<std::uint8_t>(character));
    image.push_back(attribute);
}

// One unit of the pattern: the name's first five letters, its last three, nine blanks.
ScreenImage name_pattern()
{
    ScreenImage unit;
    for (std::size_t letter = 0; letter < product_name.size(); ++letter)
        append_cell(unit, product_name[letter],
                    letter < name_first_part_length ? name_first_part_attribute
                                                    : name_last_part_attribute);
    for (int blank = 0; blank < pattern_blanks; ++blank)
        append_cell(unit, ' ', name_first_part_attribute);
    return unit;
}

void copy_cell(std::uint8_t* target, const std::uint8_t* source, int offset)
{
    target[offset] = source[offset];
    target[offset + 1] = source[offset + 1];
}

} // namespace

ScreenImage save_screen(const Console& console)
{
    return ScreenImage(console.screen.cells.begin(), console.screen.cells.end());
}

ScreenImage name_pattern_image()
{
    ScreenImage unit = name_pattern();
    ScreenImage image;
    image.reserve(unit.size() * pattern_repeats);
    for (int repeat = 0; repeat < pattern_repeats; ++repeat)
        image.insert(image.end(), unit.begin(), unit.end());
    return image;
}

void copy_wipe_stripes(ScreenImage& work_image, const ScreenImage& image, int frame)
{
    for (int row = 1; row <= screen_rows; ++row)
        for (int column = 1; column <= screen_columns; column += stripe_width_columns) {
            auto first = image.begin() + cell_offset(row, column);
            // Two bytes a cell: frame 3 copies 6 bytes, the first three columns of the stripe.
            std::copy(first, first + 2 * frame, work_image.begin() + cell_offset(row, column));
        }
}

void striped_wipe(Console& console, const ScreenImage& image)
{
    TextScreen& screen = console.screen;
    const int cursor_row = screen.cursor_row, cursor_column = screen.cursor_column;
    // Starting from the present screen keeps the old contents in the columns that the stripes have
    // not reached.
    ScreenImage work_image = save_screen(console);
    for (int frame = 1; frame <= wipe_frames; ++frame) {
        copy_wipe_stripes(work_image, image, frame);
        std::copy(work_image.begin(), work_image.end(), screen.cells.begin());
        wait_for_retrace(console.clock);
    }
    screen.cursor_row = cursor_row;
    screen.cursor_column = cursor_column;
}

void closing_dissolve(Console& console, const ScreenImage& image)
{
    const CellOrder& order = dissolve_cell_order();
    constexpr int cells_per_step = screen_cells / dissolve_steps;
    for (int cell = 0; cell < screen_cells; ++cell) {
        // The order counts rows and columns from 0, cell_offset from 1.
        copy_cell(console.screen.cells.data(), image.data(),
                  cell_offset(order[cell].row + 1, order[cell].column + 1));
        // With 2000 cells and 20 steps, a wait of 0.025 seconds follows every 100th cell, the last
        // one included.
        if ((cell + 1) % cells_per_step == 0)
            wait_seconds(console.clock, dissolve_seconds / dissolve_steps);
    }
}
