#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Ref.h"
#include <string>

// One named sound cue of the AudioManager: its clip and how it plays.
struct Sound {
    platform::Ref<platform::AudioSource> source; // made for the cue when the manager is created
    float volume = 1;                            // the cue's own volume, 0 to 1
    std::string name;
    bool isFadingOut = false, isFadingIn = false;
    platform::AudioClipRef clip;
    bool loop = false;
    float pitch = 1;
    // Voices of the cue at once. 1: each play restarts the cue. More: each play adds a voice beside the
    // others, dropped while maxVoices still sound or the last one started less than voiceSpacing real
    // seconds ago, so that a crowd's shots in one frame neither stack into one harsh hit nor pile up.
    int maxVoices = 1;
    float voiceSpacing = 0;
};
