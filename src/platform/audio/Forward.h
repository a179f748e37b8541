#pragma once

// Declarations of the audio module's types, for headers that only name them.
namespace platform {

class AudioClip;
class AudioMixer;
class AudioSource;
class AudioSystem;
struct ClipSynth;

} // namespace platform
