#pragma once
// Printing through the text window that is set: positions count from the window's top-left
// cell, text wraps at its right column, and a line break on its bottom row scrolls it.

#include "frontend/ui/console.h"

#include <cstdint>
#include <string>
#include <string_view>

// Sets the window (screen positions) and puts the cursor at its top-left cell.
void set_text_window(Console& console, const TextWindow& window);
void set_question_window(Console& console);
void set_full_screen_window(Console& console);

// Every cell of the window becomes a blank in the current colours; the cursor goes home.
void clear_window(Console& console);

void set_colours(Console& console, Colour foreground, Colour background);
std::uint8_t current_attribute(const Console& console);

// Cursor position inside the window, counted from 1.
void locate(Console& console, int row, int column);
int window_row(const Console& console);
int window_column(const Console& console);

// Prints the bytes at the cursor in the current colours.
void print_text(Console& console, std::string_view text);
void print_line_break(Console& console);

// A number in the one printed form: a blank or "-", the digits, one blank.
std::string printed_number(std::int64_t number);
void print_number(Console& console, std::int64_t number);
