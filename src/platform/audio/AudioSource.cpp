/*
 * Turns the component's fields into mixer voices: one main voice, plus a list of one-shots that
 * each keep their own volume scale. Only voice ids are held, so a clip that runs out leaves a
 * stale id behind, and the mixer is asked whether the voice still exists. Field edits reach voices
 * already sounding when SyncToMixer sends them. Enabling registers with the scene's audio system,
 * and disabling stops all voices before leaving it.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Clock.h"
#include "platform/scene/Scene.h"
#include <algorithm>

namespace platform {

AudioMixer::VoiceParams AudioSource::Params(float volumeScale) const {
    return {volume * volumeScale, pitch, loop, mute};
}

void AudioSource::Play() {
    AudioMixer& mixer = AudioMixer::Current();
    if (voice_) mixer.Stop(voice_);
    voice_ = mixer.Play(clip, Params(1));
}

void AudioSource::Stop() {
    AudioMixer& mixer = AudioMixer::Current();
    if (voice_) mixer.Stop(voice_);
    voice_ = 0;
    for (const OneShot& s : oneShots_)
        mixer.Stop(s.id);
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (voice_) AudioMixer::Current().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
    if (voice_) AudioMixer::Current().SetPaused(voice_, false);
}

bool AudioSource::isPlaying() const {
    return voice_ && AudioMixer::Current().IsPlaying(voice_);
}

float AudioSource::time() const {
    return voice_ ? static_cast<float>(AudioMixer::Current().Time(voice_)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (voice_) AudioMixer::Current().SetTime(voice_, seconds);
}

bool AudioSource::PlayOneShot(AudioClipRef oneShot, float volumeScale) {
    AudioMixer& mixer = AudioMixer::Current();
    AudioMixer::VoiceParams p = Params(volumeScale);
    p.loop = false;
    // Ids of finished one-shots go first, so only voices the mixer still holds count against
    // maxOneShots.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !mixer.HasVoice(s.id); });
    const double now = Clock::Current().unscaledTimeAsDouble();
    if (maxOneShots > 0 && static_cast<int>(oneShots_.size()) >= maxOneShots) return false;
    // The clock is unscaled, so slowed game time does not stretch the gap. With a spacing of 0.05,
    // a request 0.02 s after the last started one-shot is dropped; dropped requests do not restart
    // the wait.
    if (oneShotSpacing > 0 && now - lastOneShotAt_ < static_cast<double>(oneShotSpacing)) return false;
    AudioMixer::VoiceId id = mixer.Play(std::move(oneShot), p);
    if (!id) return false;
    oneShots_.push_back({id, volumeScale});
    lastOneShotAt_ = now;
    return true;
}

int AudioSource::oneShotCount() const {
    const AudioMixer& mixer = AudioMixer::Current();
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                          [&](const OneShot& s) { return mixer.HasVoice(s.id); }));
}

void AudioSource::SyncToMixer() {
    AudioMixer& mixer = AudioMixer::Current();
    if (voice_) mixer.Update(voice_, Params(1));
    for (const OneShot& s : oneShots_) {
        AudioMixer::VoiceParams p = Params(s.scale);
        // Params copies the source's loop flag, so without this a one-shot from a looping source
        // would start repeating at the first sync.
        p.loop = false;
        mixer.Update(s.id, p);
    }
}

void AudioSource::OnEnable() {
    scene().GetSystem<AudioSystem>().Add(*this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioSystem* s = scene().FindSystem<AudioSystem>()) s->Remove(*this);
}

} // namespace platform
