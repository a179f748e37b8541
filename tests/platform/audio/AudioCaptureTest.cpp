#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/WavWriter.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

using namespace platform;

namespace {
AudioClipRef Constant(float value, int frames) {
    return std::make_shared<const AudioClip>("const", std::vector<float>(static_cast<size_t>(frames), value));
}
float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s)
        p = std::max(p, std::abs(v));
    return p;
}
} // namespace

TEST(AudioLimiter, KeepsLoudSumsUnderTheCeilingAndRecovers) {
    AudioMixer mixer;
    mixer.SetLimiter(0.9f);
    // Four voices at 0.5 add up to 2 for 0.1 s, then one voice of 0.5 plays on.
    for (int i = 0; i < 4; ++i)
        mixer.Play(Constant(0.5f, i == 0 ? 48000 : 4800), {});
    std::vector<float> out(2 * 4800);
    mixer.Mix(out.data(), 4800);
    EXPECT_LE(Peak(out), 0.9f + 1e-6f);
    EXPECT_NEAR(out[2 * 4799], 0.9f, 1e-3f); // held at the ceiling, not crushed below it
    mixer.Mix(out.data(), 4800);
    // 0.5 fits: the gain recovers with a time constant of 0.1 s.
    EXPECT_GT(out[2 * 4799], 0.5f * 0.6f);
    for (int i = 0; i < 4; ++i)
        mixer.Mix(out.data(), 4800);
    EXPECT_NEAR(out[2 * 4799], 0.5f, 0.01f);
}

TEST(AudioTap, HearsHeadlessAdvanceAsMixedSoundWithNoFrameLostOrDoubled) {
    AudioMixer mixer;
    std::vector<float> heard;
    mixer.SetTap([&](const float* s, int frames) { heard.insert(heard.end(), s, s + 2 * frames); });
    AudioMixer::VoiceId v = mixer.Play(Constant(0.25f, 48000), {.volume = 0.5f});
    // Sixty frames of 1/60 s: exactly one second of samples, though 800 frames per step do not divide
    // into the 1024 of a block.
    for (int i = 0; i < 60; ++i)
        mixer.Advance(1.0 / 60.0);
    EXPECT_EQ(heard.size(), 2u * 48000u);
    EXPECT_FLOAT_EQ(heard[0], 0.125f);
    EXPECT_FLOAT_EQ(heard[2 * 47999 + 1], 0.125f);
    EXPECT_FALSE(mixer.HasVoice(v)); // the clip ran out just as without the tap
    mixer.SetTap({});
    mixer.Advance(1.0);
    EXPECT_EQ(heard.size(), 2u * 48000u);
}

TEST(WavWriter, WritesWhatTheClipReaderReadsBackAndClampsPastFullScale) {
    TempFolder dir;
    auto path = dir.path / "writer.wav";
    std::string error;
    auto w = WavWriter::Open(path.string(), 22050, 2, &error);
    ASSERT_TRUE(w) << error;
    const float block[] = {0.5f, -0.5f, 1.5f, -2.0f, 0.0f, 0.25f};
    w->Write(block, 3);
    w->Write(block, 1);
    ASSERT_TRUE(w->Close(&error)) << error;
    AudioClipRef clip = AudioClip::LoadWav(path.string());
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 2);
    ASSERT_EQ(clip->frames(), 4);
    EXPECT_NEAR(clip->Sample(0, 0), 0.5f, 1e-4f);
    EXPECT_NEAR(clip->Sample(0, 1), -0.5f, 1e-4f);
    EXPECT_NEAR(clip->Sample(1, 0), 1.0f, 1e-4f);
    EXPECT_NEAR(clip->Sample(1, 1), -1.0f, 1e-4f);
    EXPECT_NEAR(clip->Sample(2, 1), 0.25f, 1e-4f);
    EXPECT_NEAR(clip->Sample(3, 0), 0.5f, 1e-4f);

    EXPECT_FALSE(WavWriter::Open("/nonexistent-dir/x.wav", 48000, 2, &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.wav"), std::string::npos);
}

class OneShotLimits : public EngineTest {
protected:
    OneShotLimits() { engine.services().mixer = &mixer; }
    ~OneShotLimits() override {
        engine.scenes().Unload();
        engine.services().mixer = nullptr;
    }
    AudioMixer mixer;
};

TEST_F(OneShotLimits, ACrowdAskingInOneFrameStartsOneVoiceAndNeverMoreThanTheLimit) {
    auto& s = scene().CreateObject("shots").AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.maxOneShots = 3;
    s.oneShotSpacing = 0.05f;
    AudioClipRef shot = ClipSynth::Noise("shot", 0.5f);
    int started = 0;
    for (int i = 0; i < 200; ++i)
        started += s.PlayOneShot(shot) ? 1 : 0;
    EXPECT_EQ(started, 1);
    // Two hundred asking every frame for a second: one start per 0.05 s at most, three at once at most.
    int most = 0;
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        for (int i = 0; i < 200; ++i)
            started += s.PlayOneShot(shot) ? 1 : 0;
        most = std::max(most, s.oneShotCount());
    }
    EXPECT_EQ(most, 3);
    EXPECT_LE(started, 21);
    EXPECT_GE(started, 6); // voices that end make room again

    s.maxOneShots = 0;
    s.oneShotSpacing = 0;
    int unlimited = 0;
    for (int i = 0; i < 10; ++i)
        unlimited += s.PlayOneShot(shot) ? 1 : 0;
    EXPECT_EQ(unlimited, 10);
}
