/*
 * Gives each authored sound its own audio source and plays, stops and fades the sounds by name.
 * Awake must have run before any cue can be heard, since it makes the sources; until then, and for
 * unknown names, calls do nothing. Background music goes through the same Play and Stop, with
 * currentBackground remembering which track to stop at a switch.
 */
#include "game/level/AudioManager.h"
#include "game/level/AudioNames.h"
#include "game/persistence/SaveLoadManager.h"
#include "platform/core/Random.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneSingleton.h"
#include <algorithm>

AudioManager* AudioManager::Instance() {
    return platform::SceneSingleton<AudioManager>::Instance();
}

void AudioManager::PlayCue(const std::string& name) {
    if (AudioManager* a = Instance()) a->Play(name);
}

void AudioManager::Awake() {
    platform::SceneSingleton<AudioManager>::Replace(*this);
    // The run's seed is multiplied before the scene is added, because a plain sum would give run
    // seed 1 in scene 2 the same music draws as run seed 2 in scene 1.
    musicRandom_.Seed(platform::Random::Current().GetSeed() * 0x9e3779b97f4a7c15ULL +
                      static_cast<uint64_t>(scene().buildIndex() + 1));
    const float setting = SaveLoadManager::GetSoundVolume();
    for (Sound& s : sounds) {
        platform::AudioSource& source = sceneObject().AddComponent<platform::AudioSource>();
        source.playOnAwake = false;
        source.clip = s.clip;
        source.pitch = s.pitch;
        source.loop = s.loop;
        source.volume = s.volume * setting;
        if (s.maxVoices > 1) {
            source.maxOneShots = s.maxVoices;
            source.oneShotSpacing = s.voiceSpacing;
        }
        s.source = source;
    }
}

void AudioManager::Start() {
    if (playBackgroundOnStart) setBackgroundSound(true, "");
}

Sound* AudioManager::Find(const std::string& name) {
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

void AudioManager::Play(const std::string& name) {
    Sound* s = Find(name);
    if (!s || !s->source) return;
    // Cues with several voices play as one-shots, which may overlap; the others have one voice,
    // which starts over.
    if (s->maxVoices > 1)
        s->source->PlayOneShot(s->clip);
    else
        s->source->Play();
}

void AudioManager::Stop(const std::string& name) {
    Sound* s = Find(name);
    if (s && s->source) s->source->Stop();
}

void AudioManager::FadeIn(const std::string& name) {
    Sound* s = Find(name);
    if (!s || !s->source) return;
    StartRoutine(fadeIn(*s));
    s->source->Play();
}

void AudioManager::FadeOut(const std::string& name) {
    Sound* s = Find(name);
    if (s && s->source) StartRoutine(fadeOut(*s));
}

// Holds a reference into sounds across its waits, so that list must not be resized while a fade
// runs; fadeOut does the same.
platform::Routine AudioManager::fadeIn(Sound& s) {
    s.isFadingIn = true;
    s.isFadingOut = false;
    float v = 0;
    // Each fade clears the other's flag, so the later one ends the earlier at its next step. A
    // volume of 0.5 takes about ten steps, or one second.
    while (v < s.volume && s.isFadingIn) {
        v += 0.05f;
        if (s.source) s.source->volume = v;
        co_await platform::WaitForSeconds{0.1f};
    }
}

platform::Routine AudioManager::fadeOut(Sound& s) {
    s.isFadingOut = true;
    s.isFadingIn = false;
    while (s.source && s.source->volume > 0 && s.isFadingOut) {
        // Held at 0: a volume below it would play the cue inverted, not silent.
        s.source->volume = std::max(0.0f, s.source->volume - 0.05f);
        co_await platform::WaitForSeconds{0.1f};
    }
}

void AudioManager::setBackgroundSound(bool isDefault, const std::string& name) {
    if (isDefault) {
        // The track picked may be the other one even when the name passed is the running one's: stop
        // whatever plays unless it is the pick, so one track plays at most.
        int n = musicRandom_.Range(1, 3);
        const std::string pick = std::string(AudioNames::backgroundMusic) + std::to_string(n);
        if (!currentBackground.empty() && currentBackground != pick) Stop(currentBackground);
        currentBackground = pick;
        Sound* s = Find(pick);
        // Drawing the running track again lets it play on; it is started only when it is not
        // sounding.
        if (!s || !s->source || !s->source->isPlaying()) Play(pick);
    } else if (currentBackground != name) {
        Stop(currentBackground);
        currentBackground = name;
        Play(currentBackground);
    }
}

// Applies a changed setting to the existing sources: a sound of volume 0.8 at setting 0.5 plays at
// 0.4.
void AudioManager::ChangeVolume() {
    const float setting = SaveLoadManager::GetSoundVolume();
    for (Sound& s : sounds)
        if (s.source) s.source->volume = s.volume * setting;
}
