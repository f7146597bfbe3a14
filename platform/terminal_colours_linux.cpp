// The PC colours on the terminal: sixteen where it has them, else eight with bold for the
// bright ones.
#include "platform/terminal_colours.h"

#include <array>

namespace {

// The terminal's numbers for the PC colours 0-7: black, blue, green, cyan, red, magenta,
// brown, light grey.
constexpr std::array<short, 8> terminal_colours = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                   COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                   COLOR_YELLOW, COLOR_WHITE};
constexpr int light_grey = 7;
constexpr std::uint8_t bright_bit = 8, blink_bit = 0x80;

// How many colours the terminal shows.
enum class ColourDepth { none, eight, sixteen };

ColourDepth colour_depth = ColourDepth::none;

// The pair number of a colour pair. Pair 0 is the terminal's own; it is made light grey on
// black, and black on black takes the number that light grey on black would have had.
short pair_number(int foreground, int background)
{
    int foregrounds = colour_depth == ColourDepth::sixteen ? 16 : 8;
    int number = background * foregrounds + foreground;
    if (number == light_grey)
        return 0;
    if (number == 0)
        return light_grey;
    return static_cast<short>(number);
}

short terminal_foreground(int foreground)
{
    short colour = terminal_colours[foreground & 7];
    return (foreground & bright_bit) ? static_cast<short>(colour + 8) : colour;
}

} // namespace

void define_colour_pairs()
{
    colour_depth = ColourDepth::none;
    if (!has_colors() || start_color() != OK)
        return;
    if (COLORS >= 16 && COLOR_PAIRS >= 128)
        colour_depth = ColourDepth::sixteen;
    else if (COLORS >= 8 && COLOR_PAIRS >= 64)
        colour_depth = ColourDepth::eight;
    else
        return;
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    int foregrounds = colour_depth == ColourDepth::sixteen ? 16 : 8;
    for (int background = 0; background < 8; ++background)
        for (int foreground = 0; foreground < foregrounds; ++foreground)
            if (short pair = pair_number(foreground, background); pair != 0)
                init_pair(pair, terminal_foreground(foreground), terminal_colours[background]);
}

void set_cell_look(cchar_t& cell, wchar_t glyph, std::uint8_t attribute)
{
    int foreground = attribute & 0x0F;
    int background = (attribute >> 4) & 7;
    attr_t look = (attribute & blink_bit) ? A_BLINK : A_NORMAL;
    short pair = 0;
    if (colour_depth == ColourDepth::sixteen) {
        pair = pair_number(foreground, background);
    } else {
        if (foreground & bright_bit)
            look |= A_BOLD;
        if (colour_depth == ColourDepth::eight)
            pair = pair_number(foreground & 7, background);
    }
    std::array<wchar_t, 2> text = {glyph, L'\0'};
    setcchar(&cell, text.data(), look, pair, nullptr);
}
