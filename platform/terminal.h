#pragma once
// The console: the text screen presented on the terminal.

#include "platform/text_screen.h"

#include <string_view>

// True when the terminal can show colours and NO_COLOR is not set.
bool terminal_shows_colour();

// The terminal cursor's row, asked of the terminal before it is taken over: 1-25, the
// bottom row when the terminal does not answer in time.
int ask_start_row();

// The screen the operator had before the program: a blank screen in light grey on black,
// or the real one where the platform can read it (a Linux virtual console).
void read_operator_screen(TextScreen& screen);

// Takes the terminal over (alternate screen, no echo, keys one by one) and presents the
// screen from now on. Every way out puts the terminal back, signals included.
void start_terminal(TextScreen& screen);

// Shows on the terminal what changed in the screen since it was last shown.
void present_screen();
// The same during bulk output: at most about 30 times a second.
void present_screen_throttled();

// Gives the terminal back and leaves on the operator's own screen the rows first_row to
// last_row of the text screen as lines of text, the last one ending with a line break.
// A first_row above last_row leaves nothing.
void end_terminal_showing_rows(int first_row, int last_row);

// Gives the terminal back and ends the program as the signal ends it.
[[noreturn]] void end_terminal_by_signal(int signal_number);

// Prints a line on the operator's screen while the terminal is not taken over.
void print_plain_line(std::string_view text);
