// The clock for tests: time passes only on paper.
#include "platform/clock.h"

void wait_seconds(Clock& clock, double seconds)
{
    clock.elapsed_seconds += seconds;
}

// The keys typed later all come while the program waits here.
void wait_seconds_or_key(Clock& clock, Keyboard& keyboard, double seconds)
{
    keyboard.typed.insert(keyboard.typed.end(), keyboard.typed_later.begin(),
                          keyboard.typed_later.end());
    keyboard.typed_later.clear();
    if (!key_waiting(keyboard))
        clock.elapsed_seconds += seconds;
}

void wait_for_retrace(Clock& clock)
{
    clock.elapsed_seconds += 1.0 / 70;
}
