#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "support/EngineFixture.h"

using namespace platform;

// Every test gets a fresh mixer with no output attached: playheads move by the frames' real time.
class AudioSourceTest : public EngineTest {
protected:
    AudioSourceTest() { engine.services().mixer = &mixer; }
    ~AudioSourceTest() override {
        engine.scenes().Unload();
        engine.services().mixer = nullptr;
    }
    AudioSource& MakeSource(AudioClipRef clip) {
        auto& s = scene().CreateObject("speaker").AddComponent<AudioSource>();
        s.playOnAwake = false;
        s.clip = std::move(clip);
        return s;
    }
    // Frames played before the source stops (at most `limit`).
    int FramesUntilStopped(AudioSource& s, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (!s.isPlaying()) return i;
        }
        return -1;
    }

    AudioMixer mixer;
    AudioClipRef halfSecond = ClipSynth::Tone("beep", 440, 0.5f);
};

TEST_F(AudioSourceTest, NonLoopingSourceStopsAfterItsClipLengthAndTwiceAsSoonAtPitchTwo) {
    AudioSource& s = MakeSource(halfSecond);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(FramesUntilStopped(s), 30); // 0.5 s of 1/60 s frames
    EXPECT_EQ(s.time(), 0.0f);

    s.pitch = 2;
    s.Play();
    EXPECT_EQ(FramesUntilStopped(s), 15);

    // A pitch changed while playing takes effect from the end of that frame on.
    s.pitch = 1;
    s.Play();
    Frames(10);
    s.pitch = 2;
    EXPECT_EQ(FramesUntilStopped(s), 10);
}

TEST_F(AudioSourceTest, LoopingSourceKeepsPlayingUntilStopped) {
    AudioSource& s = MakeSource(halfSecond);
    s.loop = true;
    s.Play();
    Frames(100);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 100.0f / 60 - 1.5f, 1e-3f);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsPauseHoldsAndTimeScaleDoesNotMatter) {
    AudioSource& s = MakeSource(halfSecond);
    s.Play();
    Frames(12);
    EXPECT_NEAR(s.time(), 0.2f, 1e-3f);
    s.Play();
    EXPECT_EQ(s.time(), 0.0f);
    Frames(6);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    Frames(60);
    EXPECT_NEAR(s.time(), 0.1f, 1e-3f);
    s.UnPause();
    engine.clock().SetTimeScale(0); // a paused game still plays its sounds
    EXPECT_EQ(FramesUntilStopped(s), 24);
}

TEST_F(AudioSourceTest, PlayOnAwakeDisableAndDestroyStopTheSound) {
    SceneObject& o = scene().CreateObject("music");
    auto& s = o.AddComponent<AudioSource>(); // no clip when enabled: nothing plays
    EXPECT_FALSE(s.isPlaying());
    s.clip = halfSecond;
    s.loop = true;
    o.SetActive(false);
    o.SetActive(true); // enabled again, now with a clip
    EXPECT_TRUE(s.isPlaying());
    s.SetEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(mixer.voiceCount(), 0);
    s.SetEnabled(true);
    s.PlayOneShot(halfSecond);
    EXPECT_EQ(mixer.voiceCount(), 2);
    scene().Destroy(o);
    Frames(1);
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST_F(AudioSourceTest, TwoSourcesMixIntoTheOutputWithTheirVolumes) {
    auto dc = [](float v) { return std::make_shared<const AudioClip>("dc", std::vector<float>(4800, v)); };
    AudioSource& a = MakeSource(dc(0.4f));
    AudioSource& b = MakeSource(dc(0.2f));
    a.volume = 0.5f;
    b.volume = 1.0f;
    a.Play();
    b.Play();
    std::vector<float> out(2 * 32);
    mixer.Mix(out.data(), 32);
    EXPECT_FLOAT_EQ(out[0], 0.4f * 0.5f + 0.2f);
    EXPECT_FLOAT_EQ(out[63], 0.4f * 0.5f + 0.2f);

    // A volume changed by the game reaches the sound at the end of the frame; mute silences.
    b.volume = 0.25f;
    a.mute = true;
    mixer.Mix(out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], 0.4f * 0.5f + 0.2f);
    Frames(1);
    mixer.Mix(out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], 0.2f * 0.25f);

    // One-shots add on top at their volume scale and do not count as the source playing.
    AudioSource& c = MakeSource(dc(0.1f));
    c.PlayOneShot(dc(0.8f), 0.5f);
    EXPECT_FALSE(c.isPlaying());
    mixer.Mix(out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], 0.2f * 0.25f + 0.8f * 0.5f);
}

TEST_F(AudioSourceTest, AnAttachedOutputDrivesThePlayheadInsteadOfTheFrames) {
    mixer.SetOutputAttached(true);
    AudioSource& s = MakeSource(halfSecond);
    s.Play();
    Frames(60);
    EXPECT_TRUE(s.isPlaying()); // no samples were pulled yet
    std::vector<float> out(2 * 24000);
    mixer.Mix(out.data(), 24000);
    EXPECT_FALSE(s.isPlaying());
}
