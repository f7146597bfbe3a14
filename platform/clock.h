#pragma once
// Timed waits. Every wait also shows the text screen on the terminal.

#include "platform/keyboard.h"

// Owned by the program's console; the scripted twin only adds to elapsed_seconds.
struct Clock {
    double elapsed_seconds = 0;
};

// Waits the full time, whatever is typed.
void wait_seconds(Clock& clock, double seconds);
// Waits until the time is up or a key is pressed; the key stays waiting. It is the closing
// pause, after all the work: Ctrl+C ends it as any key does, and does not interrupt.
void wait_seconds_or_key(Clock& clock, Keyboard& keyboard, double seconds);
// Waits for the next display refresh (1/70 s on the PC's colour adapter).
void wait_for_retrace(Clock& clock);
