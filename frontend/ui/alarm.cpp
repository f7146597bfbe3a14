/*
 * Builds the alarm as one list of tones, falling sweeps first and random tones after them, and
 * hands it to the speaker in a single call.
 */
#include "frontend/ui/alarm.h"

namespace {

constexpr double sweep_tone_ticks = 0.2;
constexpr double random_tone_ticks = 0.05;
constexpr int random_tone_count = 500;
constexpr int lowest_random_hz = 50, random_span_hz = 500;

// Tones from first_hz down to last_hz in steps of step_hz, both ends included.
void add_sweep(std::vector<Tone>& tones, int first_hz, int last_hz, int step_hz)
{
    for (int frequency_hz = first_hz; frequency_hz >= last_hz; frequency_hz -= step_hz)
        tones.push_back({frequency_hz, sweep_tone_ticks});
}

} // namespace

std::vector<Tone> alarm_tones(AlarmRandom& random)
{
    std::vector<Tone> tones;
    // The sweeps give 101, 26, 18 and 8 tones; 1000 and 750 hertz end one sweep and start the
    // next, so each sounds twice.
    add_sweep(tones, 1500, 1000, 5);
    add_sweep(tones, 1000, 750, 10);
    add_sweep(tones, 750, 410, 20);
    add_sweep(tones, 400, 50, 50);
    // Both bounds are included, so the highest pitch is 50 + 499 = 549 hertz.
    std::uniform_int_distribution<int> offset_hz(0, random_span_hz - 1);
    for (int tone = 0; tone < random_tone_count; ++tone)
        tones.push_back({lowest_random_hz + offset_hz(random), random_tone_ticks});
    return tones;
}

void play_alarm(Speaker& speaker)
{
    AlarmRandom random{std::random_device{}()};
    play_tones(speaker, alarm_tones(random));
}
