#pragma once
// The alarm that ends a run in which files of the wrong format were met.

#include "platform/speaker.h"

#include <random>
#include <vector>

// Draws the random tones of the alarm's last sweep; tests seed it.
using AlarmRandom = std::mt19937;

// Four falling sweeps, then 500 short tones of random pitch from 50 to 549 hertz.
std::vector<Tone> alarm_tones(AlarmRandom& random);

// Plays the alarm as one tone sequence, its last sweep drawn afresh.
void play_alarm(Speaker& speaker);
