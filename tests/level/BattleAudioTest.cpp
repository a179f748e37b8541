#include "LevelRun.h"
#include "game/level/AudioManager.h"
#include "platform/audio/WavWriter.h"
#include "support/TempFolder.h"
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace platform;

// A minute of a battle with a player who taps and buys, written as the program's --audio-out writes it,
// then read back: it holds the background loop from its first sample, the battle's cues on top, no
// stretch of silence and no clipped sample.
TEST(BattleAudio, TheFileHoldsTheLoopAndTheCuesNeverFallsSilentAndNeverClips) {
    namespace fs = std::filesystem;
    TempFolder dir;
    const fs::path file = dir.path / "battle.wav";
    std::unique_ptr<WavWriter> writer;
    std::string background;
    AudioClipRef loop;
    float loopVolume = 0;
    int64_t frames = 0;
    {
        LevelRun run(4, 1, [&](AudioMixer& mixer) {
            std::string error;
            writer = WavWriter::Open(file.string(), mixer.sampleRate(), 2, &error);
            ASSERT_TRUE(writer) << error;
            WavWriter* w = writer.get();
            mixer.SetTap([w](const float* s, int n) { w->Write(s, n); });
        });
        ASSERT_TRUE(writer);
        run.Play(10, true, 60);
        frames = run.engine().frame();
        AudioManager* audio = AudioManager::Instance();
        ASSERT_TRUE(audio);
        background = audio->currentBackground;
        Sound* bg = audio->Find(background);
        ASSERT_TRUE(bg);
        loop = bg->clip;
        loopVolume = bg->source->volume;
        run.mixer.SetTap({});
        std::string error;
        ASSERT_TRUE(writer->Close(&error)) << error;
    }
    AudioClipRef heard = AudioClip::LoadWav(file.string());
    ASSERT_EQ(heard->channels(), 2);
    const int rate = heard->frequency();
    // Every frame of the run was heard: 1/60 s of samples each.
    EXPECT_NEAR(static_cast<double>(heard->frames()), static_cast<double>(frames) * rate / 60.0, 2.0);

    float peak = 0;
    int quietWindows = 0, loopWindows = 0, cueWindows = 0, windows = 0;
    double worstLoopMatch = 1;
    const int64_t window = rate / 2;
    for (int64_t at = 0; at + window <= heard->frames(); at += window, ++windows) {
        double energy = 0, dot = 0, loopEnergy = 0;
        for (int64_t i = at; i < at + window; ++i) {
            float l = heard->Sample(i, 0), r = heard->Sample(i, 1);
            peak = std::max({peak, std::abs(l), std::abs(r)});
            float expected = loop->Sample(i % loop->frames(), 0);
            energy += static_cast<double>(l) * l;
            dot += static_cast<double>(l) * expected;
            loopEnergy += static_cast<double>(expected) * expected;
        }
        const double rms = std::sqrt(energy / static_cast<double>(window));
        if (rms < 0.005) ++quietWindows;
        // How much of the window the loop explains, and what it leaves: the cues.
        const double match = dot / std::sqrt(energy * loopEnergy + 1e-12);
        worstLoopMatch = std::min(worstLoopMatch, match);
        if (match > 0.5) ++loopWindows;
        const double gain = dot / (loopEnergy + 1e-12);
        double rest = 0;
        for (int64_t i = at; i < at + window; ++i) {
            double d = heard->Sample(i, 0) - gain * loop->Sample(i % loop->frames(), 0);
            rest += d * d;
        }
        if (std::sqrt(rest / static_cast<double>(window)) > 0.01) ++cueWindows;
    }
    std::printf("%s at %.2f: %d half-second windows, loop in %d (worst match %.2f), cues in %d, "
                "quiet %d, peak %.3f\n",
                background.c_str(), static_cast<double>(loopVolume), windows, loopWindows, worstLoopMatch,
                cueWindows, quietWindows, static_cast<double>(peak));
    EXPECT_GE(windows, 120);
    EXPECT_EQ(quietWindows, 0);
    EXPECT_LT(peak, 0.99f);
    EXPECT_GE(loopWindows, windows * 9 / 10);
    EXPECT_GE(cueWindows, windows / 4);
}
