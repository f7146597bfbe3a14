/*
 * Checks the alarm's tone list, first the fixed falling sweeps and then the random tail, and that
 * playing it sends the same sequence to the speaker.
 */
#include "frontend/ui/alarm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

struct Sweep {
    int first_tone;
    int tone_count;
    int first_hz;
    int step_hz;
};

TEST(Alarm, FourFallingSweepsOfAFifthOfATick)
{
    AlarmRandom random{7};
    std::vector<Tone> tones = alarm_tones(random);
    ASSERT_EQ(tones.size(), 101u + 26 + 18 + 8 + 500);

    // Each first tone is the sum of the counts before it: 101, then 127, then 145. The first sweep
    // falls from 1500 Hz to 1500 - 100 * 5 = 1000 Hz, where the second begins.
    const Sweep sweeps[] = {
        {0, 101, 1500, 5},
        {101, 26, 1000, 10},
        {127, 18, 750, 20},
        {145, 8, 400, 50},
    };
    for (const Sweep& sweep : sweeps)
        for (int tone = 0; tone < sweep.tone_count; ++tone) {
            const Tone& played = tones[sweep.first_tone + tone];
            EXPECT_EQ(played.frequency_hz, sweep.first_hz - tone * sweep.step_hz)
                << "sweep from " << sweep.first_hz << ", tone " << tone;
            EXPECT_DOUBLE_EQ(played.duration_ticks, 0.2);
        }
    // Tone 152 is the last of the four sweeps: 400 - 7 * 50 = 50.
    EXPECT_EQ(tones[152].frequency_hz, 50);
}

TEST(Alarm, LastSweepIsFiveHundredShortTonesOfRandomPitch)
{
    AlarmRandom random{7};
    std::vector<Tone> tones = alarm_tones(random);
    ASSERT_EQ(tones.size(), 653u);

    std::set<int> frequencies_hz;
    for (auto tone = tones.begin() + 153; tone != tones.end(); ++tone) {
        EXPECT_GE(tone->frequency_hz, 50);
        EXPECT_LE(tone->frequency_hz, 549);
        EXPECT_DOUBLE_EQ(tone->duration_ticks, 0.05);
        frequencies_hz.insert(tone->frequency_hz);
    }
    // 500 even draws from 500 pitches give about 316 different ones, so 250 leaves a margin while
    // a stuck or short-cycled generator fails.
    EXPECT_GT(frequencies_hz.size(), 250u);
    EXPECT_LT(*frequencies_hz.begin(), 100);
    EXPECT_GT(*frequencies_hz.rbegin(), 500);
}

TEST(Alarm, PlaysAsOneSequenceOnTheSpeaker)
{
    Speaker speaker;
    play_alarm(speaker);
    ASSERT_EQ(speaker.tones_played.size(), 653u);
    AlarmRandom unused{1};
    std::vector<Tone> sweeps = alarm_tones(unused);
    // The 153 sweep tones do not depend on the seed, so a generator with any seed serves for the
    // comparison; the random tail is left out.
    EXPECT_TRUE(std::equal(sweeps.begin(), sweeps.begin() + 153, speaker.tones_played.begin()));
    EXPECT_EQ(speaker.beeps, 0);
}

} // namespace
