#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Component.h"
#include <vector>

namespace platform {

// Plays a clip through the current AudioMixer. Changes to volume, pitch, loop and mute reach the sound
// at the end of the frame. Audio runs in real time (a paused game still plays its sounds); disabling the
// source or deactivating its object stops it. isPlaying covers the clip started with Play, not one-shots.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true; // plays the clip when enabled
    // One-shots sounding at once: one asked for while this many still sound is dropped (0: no limit).
    int maxOneShots = 0;
    // Real seconds after a one-shot starts during which another is dropped (0: none), so that a crowd's
    // identical sounds asked for in one frame do not stack into one loud, harsh hit.
    float oneShotSpacing = 0;

    // Plays the clip from its start (restarting it when it plays).
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    // Seconds into the clip (0 when stopped).
    float time() const;
    void SetTime(float seconds);
    // Plays a clip once beside the main one, at volume × volumeScale, within the one-shot limits above;
    // false when the limits dropped it.
    bool PlayOneShot(AudioClipRef oneShot, float volumeScale = 1);
    // One-shots still sounding.
    int oneShotCount() const;

    // Sends the current fields to the mixer (the scene's audio system does this every frame).
    void SyncToMixer();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    AudioMixer::VoiceParams Params(float volumeScale) const;

    AudioMixer::VoiceId voice_ = 0;
    struct OneShot {
        AudioMixer::VoiceId id;
        float scale;
    };
    std::vector<OneShot> oneShots_;
    int systemIndex_ = -1;
    double lastOneShotAt_ = -1e9;
};

} // namespace platform
