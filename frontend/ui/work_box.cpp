/*
 * Draws double-lined frames with a drop shadow, and the work box in its blue or red variant. The
 * frame is printed as text through the current window and colours, while the shadow is written
 * straight into the screen's attribute bytes.
 */
#include "frontend/ui/work_box.h"

#include "frontend/ui/text_window.h"

#include <string>

namespace {

constexpr std::uint8_t shadow_attribute = attribute_of(colour::dark_grey, colour::black);
constexpr char top_left = '\xD5', top_right = '\xB8', bottom_left = '\xD4', bottom_right = '\xBE';
constexpr char double_line = '\xCD', side_line = '\xB3';

void put_shadow(Console& console, int row, int column)
{
    // The byte after the character is its attribute, so the text under the shadow stays readable
    // in dark grey.
    console.screen.cells[cell_offset(row, column) + 1] = shadow_attribute;
}

void print_frame_row(Console& console, int row, int column, char left, char middle, char right,
                     int inner_width)
{
    locate(console, row, column);
    std::string line(1, left);
    // The right corner must lie beyond the left one, since a negative width would turn into a huge
    // count here.
    line.append(static_cast<std::size_t>(inner_width), middle);
    line.push_back(right);
    print_text(console, line);
    print_line_break(console);
}

// 1000, 1100 ... 3000 hertz, a tenth of a tick each.
std::vector<Tone> rising_chirp()
{
    std::vector<Tone> tones;
    for (int frequency_hz = 1000; frequency_hz <= 3000; frequency_hz += 100)
        tones.push_back({frequency_hz, 0.1});
    return tones;
}

} // namespace

void draw_frame(Console& console, const TextWindow& corners)
{
    int inner_width = corners.right_column - corners.left_column - 1;
    print_frame_row(console, corners.top_row, corners.left_column, top_left, double_line, top_right,
                    inner_width);
    print_frame_row(console, corners.bottom_row, corners.left_column, bottom_left, double_line,
                    bottom_right, inner_width);
    for (int row = corners.top_row + 1; row < corners.bottom_row; ++row) {
        print_frame_row(console, row, corners.left_column, side_line, ' ', side_line, inner_width);
        // The shadow hangs one row lower than the side row: for the work box it covers rows 16 to
        // 21 of column 67.
        put_shadow(console, row + 1, corners.right_column + 1);
    }
    // Starts two columns in, so the work box gets columns 13 to 67 of row 22; that row and column
    // must exist on the screen.
    for (int column = corners.left_column + 2; column <= corners.right_column + 1; ++column)
        put_shadow(console, corners.bottom_row + 1, column);
}

void draw_work_box(Console& console, BoxColours colours)
{
    if (colours == BoxColours::red) {
        // Colours come before the frame because draw_frame prints in whatever is current.
        set_colours(console, colour::yellow, colour::red);
        play_tones(console.speaker, rising_chirp());
    } else {
        set_colours(console, colour::white, colour::blue);
    }
    draw_frame(console, work_box_frame);
}
