/*
 * Checks how AudioMixer sums, resamples, loops and ends its voices. Clips with known samples are
 * started with Play, then the playheads are moved either by Mix, which writes interleaved stereo,
 * or by Advance, which takes seconds and gives no samples. In the output, index 2 * i is the left
 * sample of frame i and 2 * i + 1 the right. The last test calls Mix from a second thread while
 * the first one starts, changes and stops voices.
 */
#include "platform/audio/AudioMixer.h"
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace platform;

namespace {
// Equal samples throughout make the expected output independent of the playhead: it is the value
// times the volumes.
AudioClipRef Constant(float value, int frames, int channels = 1, int rate = 48000) {
    return std::make_shared<const AudioClip>(
        "const", std::vector<float>(static_cast<size_t>(frames * channels), value), channels, rate);
}
// Sample i holds i / frames, so an output value tells where the playhead was: 0.3 from a ramp of
// 10 means frame 3. The last sample stays below 1.
AudioClipRef Ramp(int frames) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<size_t>(i)] = static_cast<float>(i) / static_cast<float>(frames);
    return std::make_shared<const AudioClip>("ramp", std::move(s));
}
} // namespace

TEST(AudioMixer, SumsVoicesWithVolumeAndMasterAndKeepsStereoApart) {
    AudioMixer mixer;
    mixer.Play(Constant(0.25f, 1000), {.volume = 0.5f});
    std::vector<float> lr;
    lr.reserve(2000);
    for (int i = 0; i < 1000; ++i)
        lr.insert(lr.end(), {0.5f, -0.25f});
    mixer.Play(std::make_shared<const AudioClip>("lr", lr, 2), {});
    mixer.Play(Constant(0.9f, 1000), {.mute = true});

    // Filled with 7 beforehand, so a Mix that added to the buffer instead of overwriting it would
    // be noticed.
    std::vector<float> out(2 * 64, 7.0f);
    mixer.Mix(out.data(), 64);
    for (int i = 0; i < 64; ++i) {
        // The mono voice gives 0.25 * 0.5 = 0.125 on both sides, the stereo voice 0.5 left and
        // -0.25 right. The muted voice adds nothing.
        ASSERT_FLOAT_EQ(out[2 * i], 0.125f + 0.5f);
        ASSERT_FLOAT_EQ(out[2 * i + 1], 0.125f - 0.25f);
    }
    mixer.SetMasterVolume(0.5f);
    mixer.Mix(out.data(), 1);
    // The new master volume holds from the very next sample, without a fade.
    EXPECT_FLOAT_EQ(out[0], (0.125f + 0.5f) * 0.5f);
}

TEST(AudioMixer, PitchAndClipRateResampleTheClip) {
    AudioMixer mixer(48000);
    // Pitch 2 steps two clip frames per output frame.
    mixer.Play(Ramp(100), {.pitch = 2});
    std::vector<float> out(2 * 4);
    mixer.Mix(out.data(), 4);
    // Output frame 1 reads clip frame 2, which is 2/100, and output frame 3 reads clip frame 6.
    EXPECT_FLOAT_EQ(out[2], 0.02f);
    EXPECT_FLOAT_EQ(out[6], 0.06f);

    // A 24 kHz clip at pitch 1 moves half a frame per output frame: interpolated between samples.
    AudioMixer other(48000);
    // The step is 24000 / 48000 = 0.5, so four output frames read positions 0, 0.5, 1 and 1.5,
    // giving 0, 0.5, 1 and 0.5.
    other.Play(std::make_shared<const AudioClip>("low", std::vector<float>{0.0f, 1.0f, 0.0f}, 1, 24000), {});
    other.Mix(out.data(), 4);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.5f);
    EXPECT_FLOAT_EQ(out[4], 1.0f);
    EXPECT_FLOAT_EQ(out[6], 0.5f);
}

TEST(AudioMixer, NonLoopingVoicesEndLoopingOnesWrap) {
    AudioMixer mixer;
    AudioMixer::VoiceId once = mixer.Play(Constant(1, 10), {});
    AudioMixer::VoiceId looped = mixer.Play(Ramp(10), {.loop = true});
    std::vector<float> out(2 * 25);
    mixer.Mix(out.data(), 25);
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_TRUE(mixer.IsPlaying(looped));
    EXPECT_EQ(mixer.voiceCount(), 1);
    // Frames 0-9 hold both voices, then only the ramp, which starts over at frame 10 and 20.
    EXPECT_FLOAT_EQ(out[2 * 9], 1.0f + 0.9f);
    EXPECT_FLOAT_EQ(out[2 * 10], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * 23], 0.3f);
    // 25 frames through a loop of 10 leave the playhead at frame 5.
    EXPECT_NEAR(mixer.Time(looped), 5.0 / 48000, 1e-9);
}

TEST(AudioMixer, AdvanceMovesPlayheadsInRealSecondsWithPitch) {
    // The mixer's rate differs from the clip's on purpose: times are in seconds and must not
    // depend on either.
    AudioMixer mixer(44100);
    AudioClipRef second = Constant(0.1f, 48000); // one second at 48 kHz
    AudioMixer::VoiceId normal = mixer.Play(second, {});
    AudioMixer::VoiceId fast = mixer.Play(second, {.pitch = 2});
    AudioMixer::VoiceId paused = mixer.Play(second, {});
    mixer.SetPaused(paused, true);
    mixer.Advance(0.25);
    EXPECT_NEAR(mixer.Time(normal), 0.25, 1e-9);
    EXPECT_NEAR(mixer.Time(fast), 0.5, 1e-9);
    EXPECT_EQ(mixer.Time(paused), 0.0);
    // A paused voice counts as not playing but keeps its place in the mixer, whereas an ended one
    // is gone.
    EXPECT_FALSE(mixer.IsPlaying(paused));
    EXPECT_TRUE(mixer.HasVoice(paused));
    // Brings the normal voice to 0.51 s and the fast one to 1.02 s, past the end of the one-second
    // clip.
    mixer.Advance(0.26);
    EXPECT_TRUE(mixer.IsPlaying(normal));
    EXPECT_FALSE(mixer.IsPlaying(fast));
    // A voice that has ended reports time 0.
    EXPECT_EQ(mixer.Time(fast), 0.0);
}

// Play returns 0 when it makes no voice. A negative start is moved to the beginning instead of
// being refused.
TEST(AudioMixer, StartsAndSeeksAreClampedAndEmptyClipsMakeNoVoice) {
    AudioMixer mixer;
    EXPECT_EQ(mixer.Play(nullptr, {}), 0u);
    EXPECT_EQ(mixer.Play(Constant(0, 0), {}), 0u);
    EXPECT_EQ(mixer.Play(Constant(1, 480), {}, 5.0), 0u); // past the end of a clip that does not loop
    AudioMixer::VoiceId v = mixer.Play(Constant(1, 480), {.loop = true}, -1.0);
    EXPECT_EQ(mixer.Time(v), 0.0);
    mixer.SetTime(v, 0.005);
    EXPECT_NEAR(mixer.Time(v), 0.005, 1e-9);
    mixer.Stop(v);
    EXPECT_EQ(mixer.voiceCount(), 0);
    mixer.Stop(v); // stopping a voice that is gone does nothing
}

TEST(AudioMixer, MixingOnAnotherThreadWhileTheGameChangesVoices) {
    AudioMixer mixer;
    AudioClipRef clip = Constant(0.01f, 4800);
    std::atomic<bool> done{false};
    std::atomic<int> pulls{0};
    std::thread audio([&] {
        std::vector<float> out(2 * 256);
        while (!done) {
            mixer.Mix(out.data(), 256);
            ++pulls;
            std::this_thread::sleep_for(std::chrono::microseconds(200)); // a device pulls now and then
        }
    });
    for (int i = 0; i < 300; ++i) {
        AudioMixer::VoiceId v = mixer.Play(clip, {.volume = 0.5f, .loop = true});
        // Loop is given again because the settings are passed as a whole; a field left out would
        // take its default, and the voice would end after 4800 frames.
        mixer.Update(v, {.volume = 0.2f, .loop = true});
        if (i % 3 == 0) mixer.Stop(v);
        if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    // Waits until the other thread has really mixed a few times, since the loop above may finish
    // before it gets going.
    while (pulls < 10)
        std::this_thread::yield();
    done = true;
    // Joined before the assertions: an ASSERT that returned with the thread still joinable would
    // end the whole program.
    audio.join();
    ASSERT_EQ(mixer.voiceCount(), 200); // the two thirds not stopped
    std::vector<float> out(2);
    mixer.Mix(out.data(), 1);
    // Each remaining voice adds 0.01 * 0.2, together 0.4. A lost Update would leave a voice at 0.5
    // and raise the sum.
    EXPECT_NEAR(out[0], 200 * 0.01f * 0.2f, 1e-4f);
}
