#pragma once
// The PC's attribute bytes in the colours of the terminal.

#include <curses.h>

#include <cstdint>

// Sets up as many colour pairs as the terminal just taken over can show.
void define_colour_pairs();

// A cell that shows the glyph in the colours of a PC attribute byte: background * 16 +
// foreground, bit 7 blinking.
void set_cell_look(cchar_t& cell, wchar_t glyph, std::uint8_t attribute);
