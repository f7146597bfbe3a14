// The PC colours on the terminal: sixteen where it has them, else eight with bold for the
// bright ones.
#include "platform/terminal_colours.h"

#include "platform/terminfo.h"

#include <array>

namespace {

// The terminal's numbers for the PC colours 0-7: black, blue, green, cyan, red, magenta,
// brown, light grey.
constexpr std::array<short, 8> terminal_colours = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                   COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                   COLOR_YELLOW, COLOR_WHITE};
constexpr int light_grey = 7;
constexpr std::uint8_t bright_bit = 8, blink_bit = 0x80;
constexpr int most_pairs = 8 * 16;

// How many colours the terminal shows.
enum class ColourDepth { none, eight, sixteen };

// The attributes and the colour pair that show a PC attribute byte.
struct CellLook {
    attr_t attributes = A_NORMAL;
    short pair = 0;
};

// What the terminal's description says, noted when the terminal is taken over; the
// sequences serve once ncurses has let it go.
struct Palette {
    ColourDepth depth = ColourDepth::none;
    std::array<std::string, most_pairs> pair_sequences; // foreground and background of a pair
    std::string reset;
    std::string bold;
    std::string blink;
};

Palette palette;

// The pair number of a colour pair. Pair 0 is the terminal's own; it is made light grey on
// black, and black on black takes the number that light grey on black would have had.
short pair_number(int foreground, int background)
{
    int foregrounds = palette.depth == ColourDepth::sixteen ? 16 : 8;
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

ColourDepth colour_depth_of_terminal()
{
    if (!has_colors() || start_color() != OK)
        return ColourDepth::none;
    if (COLORS >= 16 && COLOR_PAIRS >= 128)
        return ColourDepth::sixteen;
    if (COLORS >= 8 && COLOR_PAIRS >= 64)
        return ColourDepth::eight;
    return ColourDepth::none;
}

void define_pair(short pair, short foreground, short background)
{
    init_pair(pair, foreground, background);
    palette.pair_sequences[static_cast<std::size_t>(pair)] =
        terminfo_string("setaf", foreground) + terminfo_string("setab", background);
}

CellLook look_of(std::uint8_t attribute)
{
    int foreground = attribute & 0x0F;
    int background = (attribute >> 4) & 7;
    CellLook look;
    if (attribute & blink_bit)
        look.attributes |= A_BLINK;
    if (palette.depth == ColourDepth::sixteen) {
        look.pair = pair_number(foreground, background);
        return look;
    }
    if (foreground & bright_bit)
        look.attributes |= A_BOLD;
    if (palette.depth == ColourDepth::eight)
        look.pair = pair_number(foreground & 7, background);
    return look;
}

} // namespace

void define_colour_pairs()
{
    palette = Palette{};
    palette.reset = terminfo_string("sgr0");
    palette.bold = terminfo_string("bold");
    palette.blink = terminfo_string("blink");
    palette.depth = colour_depth_of_terminal();
    if (palette.depth == ColourDepth::none)
        return;
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    int foregrounds = palette.depth == ColourDepth::sixteen ? 16 : 8;
    for (int background = 0; background < 8; ++background)
        for (int foreground = 0; foreground < foregrounds; ++foreground)
            if (short pair = pair_number(foreground, background); pair != 0)
                define_pair(pair, terminal_foreground(foreground), terminal_colours[background]);
}

void set_cell_look(cchar_t& cell, wchar_t glyph, std::uint8_t attribute)
{
    CellLook look = look_of(attribute);
    std::array<wchar_t, 2> text = {glyph, L'\0'};
    setcchar(&cell, text.data(), look.attributes, look.pair, nullptr);
}

std::string attribute_sequence(std::uint8_t attribute)
{
    CellLook look = look_of(attribute);
    std::string sequence = palette.reset;
    if (look.attributes & A_BOLD)
        sequence += palette.bold;
    if (look.attributes & A_BLINK)
        sequence += palette.blink;
    return sequence + palette.pair_sequences[static_cast<std::size_t>(look.pair)];
}

std::string attribute_reset_sequence()
{
    return palette.reset;
}

bool blank_in_terminal_colours(std::uint8_t attribute)
{
    return look_of(attribute).pair == 0;
}
