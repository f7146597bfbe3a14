#pragma once
// Puts the terminal back on the ways out that skip the normal end: SIGINT, SIGTERM, SIGHUP
// and a crash. Also notes when the terminal changes its size.

#include <string_view>

#include <termios.h>

// From now on a signal that ends the program first sends the restore sequence to the
// terminal and puts back its shell mode; the program then ends as the signal says.
void guard_terminal(int terminal_descriptor, const termios& shell_mode);

// The bytes that leave the alternate screen with the cursor visible.
void set_terminal_restore_sequence(std::string_view sequence);

// Gives the signals back to the handlers they had before the guard.
void release_terminal_guard();

// True once after each change of the terminal's size.
bool take_resize_notice();
