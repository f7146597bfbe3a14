/*
 * Draws the title in three steps that share the console's window and colours: the frame, a credit
 * block that stays half a second inside it, and the welcome lines that take its place. The credits
 * print in a window just inside the frame, so clearing them leaves the border standing.
 */
#include "frontend/ui/title.h"

#include "frontend/ui/text_window.h"
#include "frontend/ui/work_box.h"

#include <array>
#include <string_view>

namespace {

constexpr TextWindow title_box_frame{11, 2, 66, 10};
// One cell in from the frame on each side; keep the two in step, or the clear would eat into the
// border.
constexpr TextWindow title_window{12, 3, 65, 9};
constexpr Colour title_foreground = colour::white, title_background = colour::blue;
constexpr double credit_seconds = 0.5;

constexpr std::array<std::string_view, 3> credit_lines{
    "  pruneway - a dupe chaser for BBS file listings",
    "  turns the DIR listings into BBS_DIRS.DBF and",
    "  lets pairscan note the dupes in BBS_DIRS.DUP",
};

struct WelcomeLine {
    int row;
    std::string_view text;
};

constexpr std::array<WelcomeLine, 4> welcome_lines{{
    {4, "Welcome to the WOLKIN! file dupe chaser, seeker,"},
    {5, "and maybe even finder (only by accident)."},
    {7, "This program organizes the DIR's into a standard"},
    {8, "format then puts the Dupes in BBS_DIRS.DUP."},
}};

// The column that centres a text on the screen: half the room left over, a half going to
// the even neighbour.
constexpr int centred_column(int length)
{
    int twice_column = screen_columns - length;
    int column = twice_column / 2;
    // A length of 41 leaves 39, halved to 19 and raised to 20; 43 leaves 37, and 18 is even
    // already.
    if (twice_column % 2 != 0 && column % 2 != 0)
        ++column;
    return column;
}
static_assert(centred_column(48) == 16 && centred_column(41) == 20 && centred_column(43) == 18);

void show_credit_block(Console& console)
{
    set_text_window(console, title_window);
    print_line_break(console);
    print_line_break(console);
    for (std::string_view line : credit_lines) {
        print_text(console, line);
        print_line_break(console);
    }
    wait_seconds(console.clock, credit_seconds);
    clear_window(console);
}

} // namespace

void show_title(Console& console)
{
    set_colours(console, title_foreground, title_background);
    // The corners are screen positions, so the full-screen window must already be set on entry.
    draw_frame(console, title_box_frame);
    show_credit_block(console);
    // The welcome rows and centred columns count from the screen's corner, not from the credit
    // window's.
    set_full_screen_window(console);
    for (const WelcomeLine& line : welcome_lines) {
        locate(console, line.row, centred_column(static_cast<int>(line.text.size())));
        print_text(console, line.text);
        print_line_break(console);
    }
}
