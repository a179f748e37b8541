#include "content/AudioCues.h"
#include "game/level/AudioNames.h"
#include "platform/audio/ClipSynth.h"
#include <cmath>
#include <future>
#include <string>

namespace content {

using namespace platform;

namespace {

constexpr int kRate = AudioClip::kDefaultFrequency;

float Hz(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

// Adds a clip into a buffer at a start time, wrapping past the end so the loop joins without a gap.
void Layer(std::vector<float>& buf, const AudioClip& clip, float start, float gain = 1) {
    auto at = static_cast<size_t>(start * kRate);
    for (int64_t i = 0; i < clip.frames(); ++i)
        buf[(at + static_cast<size_t>(i)) % buf.size()] += clip.Sample(i, 0) * gain;
}

// A loop of four chords of four beats: a bass on the eighths, a soft pad, a lead on the beats and a hat
// on the off-beats.
AudioClipRef MusicLoop(const char* name, float bpm, const int (&roots)[4], const int (&chords)[4][3],
                       const int (&lead)[16]) {
    const float beat = 60.0f / bpm;
    const float length = 16 * beat;
    std::vector<float> buf(static_cast<size_t>(length * kRate));
    Envelope pluck{0.004f, 0.12f, 0.35f, 0.05f};
    Envelope pad{0.25f, 0.3f, 0.8f, 0.4f};
    AudioClipRef hat = ClipSynth::Noise("hat", 0.05f, {0.001f, 0.03f, 0.1f, 0.01f}, 0.25f, 0.9f, 7);
    AudioClipRef kick =
        ClipSynth::Sweep("kick", 120, 45, 0.18f, Wave::Sine, {0.002f, 0.1f, 0.3f, 0.05f}, 0.6f);
    for (int bar = 0; bar < 4; ++bar) {
        const float t0 = static_cast<float>(bar) * 4 * beat;
        AudioClipRef chord =
            ClipSynth::Chord("pad", {Hz(chords[bar][0]), Hz(chords[bar][1]), Hz(chords[bar][2])}, 4 * beat,
                             Wave::Triangle, pad, 0.09f);
        Layer(buf, *chord, t0);
        AudioClipRef bass =
            ClipSynth::Tone("bass", Hz(roots[bar] - 24), 0.45f * beat, Wave::Square, pluck, 0.12f);
        for (int e = 0; e < 8; ++e)
            Layer(buf, *bass, t0 + static_cast<float>(e) * 0.5f * beat);
        for (int b = 0; b < 4; ++b) {
            if (b % 2 == 0) Layer(buf, *kick, t0 + static_cast<float>(b) * beat);
            Layer(buf, *hat, t0 + (static_cast<float>(b) + 0.5f) * beat);
            int note = lead[bar * 4 + b];
            if (note > -100) {
                AudioClipRef n = ClipSynth::Tone("lead", Hz(note), 0.8f * beat, Wave::Triangle, pluck, 0.1f);
                Layer(buf, *n, t0 + static_cast<float>(b) * beat);
            }
        }
    }
    return std::make_shared<const AudioClip>(name, std::move(buf));
}

Sound Cue(std::string name, AudioClipRef clip, float volume, bool loop = false, int maxVoices = 1,
          float spacing = 0) {
    Sound s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.volume = volume;
    s.loop = loop;
    s.maxVoices = maxVoices;
    s.voiceSpacing = spacing;
    return s;
}

std::vector<Sound> MakeSounds() {
    constexpr int R = -1000; // a rest in the lead
    // C major: C Am F G, and D minor: Dm Bb C A; semitones from A4.
    const int rootsA[4] = {3, 0, -4, -2};
    const int chordsA[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    const int leadA[16] = {3, 7, 10, 7, 0, 3, 7, R, 8, 7, 3, 0, 2, 5, 10, 7};
    const int rootsB[4] = {5, 1, 3, 0};
    const int chordsB[4][3] = {{-7, -4, 0}, {-11, -7, -4}, {-9, -5, -2}, {-12, -8, -5}};
    const int leadB[16] = {5, 8, 12, 8, 1, 5, 8, 5, 3, 7, 10, 7, 4, 7, R, 4};

    // The two loops are most of the work and share nothing: they are made beside each other and the cues.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    constexpr auto kBeside = std::launch::deferred; // a browser build without threads makes it in turn
#else
    constexpr auto kBeside = std::launch::async;
#endif
    auto loopA =
        std::async(kBeside, [&] { return MusicLoop("backgroundMusic1", 120, rootsA, chordsA, leadA); });
    AudioClipRef loopB = MusicLoop("backgroundMusic2", 108, rootsB, chordsB, leadB);
    std::vector<Sound> s;
    s.push_back(Cue(AudioNames::buttonClick, ClipSynth::Click("buttonClick", 0.03f, 0.6f), 0.8f));
    std::string bg = AudioNames::backgroundMusic;
    s.push_back(Cue(bg + "1", nullptr, 0.5f, true)); // its clip comes last, when made
    s.push_back(Cue(bg + "2", std::move(loopB), 0.5f, true));
    s.push_back(Cue(AudioNames::growUp, ClipSynth::Sweep("growUp", 330, 990, 0.35f, Wave::Triangle), 0.6f));
    s.push_back(
        Cue(AudioNames::levelComplete,
            ClipSynth::Jingle(
                "levelComplete",
                {{Hz(3), 0, 0.15f}, {Hz(7), 0.15f, 0.15f}, {Hz(10), 0.3f, 0.15f}, {Hz(15), 0.45f, 0.5f}}),
            0.7f));
    s.push_back(Cue(AudioNames::pickup,
                    ClipSynth::Jingle("pickup", {{Hz(14), 0, 0.05f}, {Hz(19), 0.05f, 0.1f}}, Wave::Sine,
                                      {0.002f, 0.04f, 0.5f, 0.04f}, 0.4f),
                    0.5f, false, 3, 0.06f));
    s.push_back(
        Cue(AudioNames::wrongDoor, ClipSynth::Sweep("wrongDoor", 300, 120, 0.3f, Wave::Square), 0.5f));
    s.push_back(
        Cue(AudioNames::spawn,
            ClipSynth::Jingle("spawn", {{Hz(-2), 0, 0.08f}, {Hz(2), 0.07f, 0.08f}, {Hz(5), 0.14f, 0.16f}},
                              Wave::Square, {0.003f, 0.05f, 0.5f, 0.05f}, 0.3f),
            0.7f));
    // The battle's end: a tower's fall rumbles, a loss sinks in three notes.
    s.push_back(Cue(AudioNames::towerFall,
                    ClipSynth::Noise("towerFall", 1.4f, {0.005f, 0.3f, 0.5f, 0.8f}, 0.8f, 0.06f, 11), 0.8f));
    s.push_back(
        Cue(AudioNames::levelFail,
            ClipSynth::Jingle("levelFail", {{Hz(3), 0, 0.25f}, {Hz(0), 0.25f, 0.25f}, {Hz(-5), 0.5f, 0.7f}},
                              Wave::Triangle, {0.01f, 0.1f, 0.6f, 0.3f}, 0.45f),
            0.7f));
    // The battle's cues: many soldiers ask for them at once, so a few voices at most, spaced apart.
    s.push_back(Cue(AudioNames::shot,
                    ClipSynth::Noise("shot", 0.09f, {0.001f, 0.03f, 0.15f, 0.04f}, 0.5f, 0.7f, 3), 0.35f,
                    false, 4, 0.045f));
    s.push_back(Cue(AudioNames::launch,
                    ClipSynth::Noise("launch", 0.35f, {0.01f, 0.1f, 0.4f, 0.15f}, 0.5f, 0.25f, 5), 0.45f,
                    false, 2, 0.12f));
    s.push_back(Cue(AudioNames::grenade,
                    ClipSynth::Noise("grenade", 0.6f, {0.002f, 0.15f, 0.3f, 0.3f}, 0.6f, 0.12f, 9), 0.5f,
                    false, 2, 0.15f));
    s[1].clip = loopA.get();
    return s;
}

} // namespace

std::vector<Sound> GameSounds() {
    // Made once per run: the loops take a moment to synthesize, and clips are immutable.
    static const std::vector<Sound> sounds = MakeSounds();
    return sounds;
}

} // namespace content
