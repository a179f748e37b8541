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
    // Plays a clip once beside the main one, at volume × volumeScale.
    void PlayOneShot(AudioClipRef oneShot, float volumeScale = 1);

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
};

} // namespace platform
