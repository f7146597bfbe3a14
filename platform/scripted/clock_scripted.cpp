// The clock for tests: time passes only on paper.
#include "platform/clock.h"

void wait_seconds(Clock& clock, double seconds)
{
    clock.elapsed_seconds += seconds;
}

void wait_seconds_or_key(Clock& clock, Keyboard& keyboard, double seconds)
{
    if (!key_waiting(keyboard))
        clock.elapsed_seconds += seconds;
}

void wait_for_retrace(Clock& clock)
{
    clock.elapsed_seconds += 1.0 / 70;
}
