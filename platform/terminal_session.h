#pragma once
// What the terminal's services share: the console session that the keyboard, clock and
// speaker use while the terminal is taken over.

#include "platform/keyboard.h"

// True from start_terminal until the terminal is given back.
bool terminal_taken_over();

// The terminal bell.
void ring_terminal_bell();

// Seconds on the monotonic clock, from an arbitrary start.
double monotonic_seconds();

// Waits at most seconds for a key, presenting the screen meanwhile. A key that comes goes
// into keyboard.typed and stays waiting there; Ctrl+C comes as a key too (its code 3), not as
// the interrupt. True when a key waits.
bool wait_for_typed_key(Keyboard& keyboard, double seconds);

// While true, the terminal sends Ctrl+C as a key instead of interrupting the program.
void take_interrupt_key_as_key(bool as_key);
