#pragma once
// The PC's attribute bytes in the colours of the terminal.

#include <curses.h>

#include <cstdint>
#include <string>

// Sets up as many colour pairs as the terminal just taken over can show, and notes the
// sequences that show them once the terminal is given back.
void define_colour_pairs();

// A cell that shows the glyph in the colours of a PC attribute byte: background * 16 +
// foreground, bit 7 blinking.
void set_cell_look(cchar_t& cell, wchar_t glyph, std::uint8_t attribute);

// The bytes that give text written after ncurses has ended the look that set_cell_look
// gives cells of the attribute; they begin by resetting the terminal's attributes.
std::string attribute_sequence(std::uint8_t attribute);

// The bytes that put the terminal's own colours and attributes back.
std::string attribute_reset_sequence();

// True when a blank of the attribute shows as an empty cell of the terminal: in its own
// colours.
bool blank_in_terminal_colours(std::uint8_t attribute);
