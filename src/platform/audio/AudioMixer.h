#pragma once
#include "platform/audio/AudioClip.h"
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// Mixes every playing voice (a clip at a volume, resampled by its pitch) into interleaved stereo floats.
// The game thread starts, changes and stops voices; the output's thread pulls with Mix. Every call is
// thread-safe. Without an attached output (headless runs), the frame loop calls Advance with the real
// frame time, so playheads move and clips end exactly as they would with a device. A window backend that
// opens a sound device calls SetOutputAttached(true) and SetSampleRate with the device's rate.
class AudioMixer {
public:
    using VoiceId = uint64_t;
    struct VoiceParams {
        float volume = 1;
        float pitch = 1; // playback speed; 2 plays an octave up in half the time; 0 holds still
        bool loop = false;
        bool mute = false; // silent, but the playhead moves on
    };

    explicit AudioMixer(int sampleRate = AudioClip::kDefaultFrequency);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // A new voice playing clip from startSeconds; 0 (no voice) for a missing or empty clip, or a start at
    // or past the end of a clip that does not loop.
    VoiceId Play(AudioClipRef clip, VoiceParams params, double startSeconds = 0);
    void Update(VoiceId id, VoiceParams params);
    void Stop(VoiceId id);
    void SetPaused(VoiceId id, bool paused);
    // Playing and not paused. A voice that reached the end of its clip is gone.
    bool IsPlaying(VoiceId id) const;
    // Exists (playing or paused).
    bool HasVoice(VoiceId id) const;
    // Playhead in seconds of the clip; 0 for a voice that is gone.
    double Time(VoiceId id) const;
    void SetTime(VoiceId id, double seconds);
    int voiceCount() const;

    // Fills frames stereo frames (2 * frames floats), replacing what was there.
    void Mix(float* out, int frames);
    // Moves the playheads by real seconds without producing sound; while a tap is set, mixes those
    // seconds instead, so the tap hears a run without a sound device exactly as a device would.
    void Advance(double seconds);
    // Calls of Advance so far (a frame that made none can be told apart).
    uint64_t advanceCount() const;

    // Keeps the output within +-ceiling: the gain drops at once when the voices add up past it and
    // recovers over about 0.1 s. 0 (the default) turns the limiter off.
    void SetLimiter(float ceiling);
    // Receives every mixed block (interleaved stereo, after the limiter) on the thread that mixes;
    // an empty function removes it.
    using Tap = std::function<void(const float* samples, int frames)>;
    void SetTap(Tap tap);

    int sampleRate() const;
    void SetSampleRate(int rate);
    void SetMasterVolume(float v);
    bool outputAttached() const;
    void SetOutputAttached(bool attached);

    // The mixer of the running engine (see Services): the one attached to it, else one of its own.
    static AudioMixer& Current();

private:
    struct Voice {
        VoiceId id;
        AudioClipRef clip;
        VoiceParams params;
        double position; // frames of the clip
        bool paused = false;
        bool ended = false;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void Step(Voice& v, double frames);
    void RemoveEnded();
    void Limit(float* out, int frames);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    int sampleRate_;
    float master_ = 1;
    bool outputAttached_ = false;
    float ceiling_ = 0;
    float limiterGain_ = 1;
    Tap tap_;
    double advanceDebt_ = 0; // frames of Advance not yet mixed for the tap
    uint64_t advances_ = 0;
    std::vector<float> scratch_;
};

} // namespace platform
