#pragma once
// The PC speaker.

#include <vector>

// 18.2 timer ticks make one second.
constexpr double ticks_per_second = 18.2;

struct Tone {
    int frequency_hz = 0;
    double duration_ticks = 0;
    bool operator==(const Tone&) const = default;
};

// Owned by the program's console; the scripted twin logs what is played.
struct Speaker {
    std::vector<Tone> tones_played;
    int beeps = 0;
};

// Plays the tones one after another; they take their full time.
// A terminal has no speaker: there the sequence sounds as one bell.
void play_tones(Speaker& speaker, const std::vector<Tone>& tones);
// The short beep of a refused key.
void beep(Speaker& speaker);
