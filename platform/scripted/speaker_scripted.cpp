// The speaker for tests: it logs what it would play.
#include "platform/speaker.h"

void play_tones(Speaker& speaker, const std::vector<Tone>& tones)
{
    speaker.tones_played.insert(speaker.tones_played.end(), tones.begin(), tones.end());
}

void beep(Speaker& speaker)
{
    ++speaker.beeps;
}
