#pragma once
#include "platform/audio/AudioClip.h"
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Attack, decay to the sustain level, and a release over the clip's last seconds.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f; // level, 0 to 1
    float release = 0.05f;
};

enum class Wave { Sine, Square, Triangle, Saw };

// One note of a jingle: pitch in Hz, start and length in seconds.
struct Note {
    float frequency = 440;
    float start = 0;
    float duration = 0.1f;
};

// The game's sounds made in code (mono, 48 kHz): no sound files needed.
struct ClipSynth {
    static AudioClipRef Tone(std::string name, float frequency, float seconds, Wave wave = Wave::Sine,
                             Envelope envelope = {}, float volume = 0.5f);
    // A glide from one pitch to another (exponential, so it sounds even).
    static AudioClipRef Sweep(std::string name, float fromHz, float toHz, float seconds,
                              Wave wave = Wave::Sine, Envelope envelope = {}, float volume = 0.5f);
    // Noise: brightness 1 is white, lower values are darker (a rumble for explosions).
    static AudioClipRef Noise(std::string name, float seconds, Envelope envelope = {}, float volume = 0.5f,
                              float brightness = 1.0f, uint32_t seed = 1);
    // A short tick for buttons.
    static AudioClipRef Click(std::string name, float seconds = 0.03f, float volume = 0.6f);
    // Several pitches at once.
    static AudioClipRef Chord(std::string name, const std::vector<float>& frequencies, float seconds,
                              Wave wave = Wave::Sine, Envelope envelope = {}, float volume = 0.5f);
    // Notes in sequence or overlapping, each with its own envelope.
    static AudioClipRef Jingle(std::string name, const std::vector<Note>& notes, Wave wave = Wave::Square,
                               Envelope envelope = {}, float volume = 0.4f);

    // The envelope's level at time t of a sound lasting `length` seconds.
    static float Level(const Envelope& e, float t, float length);
};

} // namespace platform
