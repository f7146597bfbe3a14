// The speaker on a terminal: a terminal has only its bell, so a tune sounds as one bell
// and then takes its full time.
#include "platform/speaker.h"

#include "platform/clock.h"
#include "platform/terminal_session.h"

void play_tones(Speaker& speaker, const std::vector<Tone>& tones)
{
    if (tones.empty())
        return;
    beep(speaker);
    double duration_ticks = 0;
    for (const Tone& tone : tones)
        duration_ticks += tone.duration_ticks;
    Clock clock;
    wait_seconds(clock, duration_ticks / ticks_per_second);
}

void beep(Speaker&)
{
    ring_terminal_bell();
}
