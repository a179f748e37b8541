/*
 * Checks the clips made by ClipSynth by measuring their samples instead of comparing them with
 * stored sound. Upward zero crossings stand for pitch, the peak over a range of frames for
 * loudness, and the frame count for length at 48000 frames per second.
 */
#include "platform/audio/ClipSynth.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace platform;

namespace {
// A simple wave rises through zero once per cycle, so the count is frequency times seconds. Starts
// at 1 because each step looks back one frame.
int ZeroCrossingsUp(const AudioClip& c) {
    int n = 0;
    for (int64_t i = 1; i < c.frames(); ++i)
        n += c.Sample(i - 1, 0) < 0 && c.Sample(i, 0) >= 0;
    return n;
}
// The end is exclusive, and the range must lie within the clip.
float Peak(const AudioClip& c, int64_t from, int64_t to) {
    float p = 0;
    for (int64_t i = from; i < to; ++i)
        p = std::max(p, std::fabs(c.Sample(i, 0)));
    return p;
}
} // namespace

TEST(ClipSynth, ToneHasItsLengthPitchAndEnvelope) {
    for (Wave w : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw}) {
        AudioClipRef c = ClipSynth::Tone("t", 440, 0.5f, w, {}, 0.5f);
        EXPECT_EQ(c->frames(), 24000);
        EXPECT_EQ(c->frequency(), 48000);
        // 440 Hz for 0.5 s makes 220 cycles.
        EXPECT_NEAR(ZeroCrossingsUp(*c), 220, 2) << static_cast<int>(w);
        EXPECT_LE(Peak(*c, 0, c->frames()), 0.5f + 1e-6f);
        // The window of 1000 frames holds about nine cycles, enough to meet the wave's crest. The
        // expected peak is 0.5 * 0.7 = 0.35.
        EXPECT_NEAR(Peak(*c, 12000, 13000), 0.5f * 0.7f, 0.02f);    // the sustain level
        EXPECT_LT(std::fabs(c->Sample(c->frames() - 1, 0)), 0.01f); // released to silence
    }
}

TEST(ClipSynth, SweepRisesNoiseIsRepeatableChordsAndJinglesSpanTheirNotes) {
    AudioClipRef up = ClipSynth::Sweep("s", 200, 800, 1.0f);
    auto firstHalf =
        std::make_shared<AudioClip>("a", std::vector<float>(up->data().begin(), up->data().begin() + 24000));
    auto secondHalf =
        std::make_shared<AudioClip>("b", std::vector<float>(up->data().begin() + 24000, up->data().end()));
    // An even rise would average 350 Hz in the first half and 650 Hz in the second, a ratio of
    // about 1.86, just above the limit.
    EXPECT_GT(ZeroCrossingsUp(*secondHalf), 1.8 * ZeroCrossingsUp(*firstHalf));

    AudioClipRef n1 = ClipSynth::Noise("n", 0.1f, {}, 0.5f, 0.3f, 7),
                 n2 = ClipSynth::Noise("n", 0.1f, {}, 0.5f, 0.3f, 7);
    // Equal arguments must give the same noise, sample for sample.
    EXPECT_EQ(n1->data(), n2->data());
    EXPECT_GT(Peak(*n1, 0, n1->frames()), 0.05f);

    AudioClipRef chord = ClipSynth::Chord("c", {261.6f, 329.6f, 392.0f}, 0.3f);
    EXPECT_EQ(chord->frames(), 14400);
    // Three notes sound at once, yet their sum must stay within full scale.
    EXPECT_LE(Peak(*chord, 0, chord->frames()), 1.0f);

    // Notes are given as frequency, start and length. The second ends at 0.2 s, frame 9600, and
    // the third starts at 0.25 s, frame 12000.
    AudioClipRef jingle = ClipSynth::Jingle("j", {{523, 0, 0.1f}, {659, 0.1f, 0.1f}, {784, 0.25f, 0.2f}});
    EXPECT_EQ(jingle->frames(), 21600);          // ends with its last note at 0.45 s
    EXPECT_EQ(Peak(*jingle, 9700, 12000), 0.0f); // the gap between the second and third notes
    EXPECT_GT(Peak(*jingle, 12500, 20000), 0.1f);

    AudioClipRef click = ClipSynth::Click("k");
    EXPECT_GT(Peak(*click, 0, 100), 0.2f);
    EXPECT_LT(Peak(*click, click->frames() - 100, click->frames()), 0.05f);
}
