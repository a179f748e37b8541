/*
 * Computes short mono clips sample by sample at the default clip rate. The pitched sounds size a
 * buffer from their length and let AddTone add one or more enveloped waves into it, while noise
 * and clicks fill theirs directly from a xorshift generator. All of them end in Make, which clamps
 * the sum and hands the buffer to an immutable shared clip. Nothing is kept between calls, so
 * equal arguments give equal samples.
 */
#include "platform/audio/ClipSynth.h"
#include "platform/core/Mathf.h"
#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr int kRate = AudioClip::kDefaultFrequency;

// A fraction of a frame is cut off, and a negative length gives 0 frames, hence an empty buffer
// rather than a huge size.
size_t FramesFor(float seconds) {
    return static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(kRate));
}

// One period of the wave at phase in [0, 1).
float Shape(Wave w, double phase) {
    auto p = static_cast<float>(phase);
    switch (w) {
    case Wave::Sine:
        return std::sin(p * 2.0f * Mathf::PI);
    case Wave::Square:
        return p < 0.5f ? 1.0f : -1.0f;
    case Wave::Triangle:
        // The triangle starts at its lowest point: phase 0 gives -1, 0.25 gives 0, 0.5 gives 1 and
        // 0.75 gives 0 again.
        return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
    case Wave::Saw:
        return 2.0f * p - 1.0f;
    }
    return 0;
}

// Adds a tone into buffer from `start` for `seconds`.
void AddTone(std::vector<float>& buf, size_t start, float seconds, float fromHz, float toHz, Wave wave,
             const Envelope& env, float volume) {
    // The inner min keeps the unsigned subtraction from wrapping when start lies past the buffer;
    // the tone then adds nothing. A tone running over the end is cut.
    size_t n = std::min(FramesFor(seconds), buf.size() - std::min(start, buf.size()));
    double phase = 0;
    double ratio = fromHz > 0 && toHz > 0 ? static_cast<double>(toHz) / fromHz : 1.0;
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        // Equal times multiply the pitch by equal factors: a sweep from 200 to 800 Hz has ratio 4
        // and is at 200 * 4^0.5 = 400 Hz halfway.
        double hz = fromHz == toHz ? fromHz : fromHz * std::pow(ratio, static_cast<double>(t) / seconds);
        buf[start + i] += Shape(wave, phase) * volume * ClipSynth::Level(env, t, seconds);
        // Phase is accumulated per sample instead of computed from t * hz, so a changing pitch
        // causes no jumps in the wave. Dropping the whole periods keeps it in the range Shape
        // expects.
        phase += hz / kRate;
        phase -= std::floor(phase);
    }
}

AudioClipRef Make(std::string name, std::vector<float> samples) {
    // Overlapping notes can add up past full scale, so the limit is applied once, to the finished
    // sum.
    for (float& s : samples)
        s = std::clamp(s, -1.0f, 1.0f);
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}
} // namespace

// The release scales whatever level the earlier stages gave, so a short sound can fade out during
// its attack or decay. With the default envelope and a length of 0.1, t = 0.08 has 0.02 s left:
// 0.7 * 0.02 / 0.05 = 0.28. A stage of zero length is skipped by its comparison and never divided
// by.
float ClipSynth::Level(const Envelope& e, float t, float length) {
    if (t < 0 || t >= length) return 0;
    float level;
    if (t < e.attack)
        level = t / e.attack;
    else if (t < e.attack + e.decay)
        level = 1.0f - (1.0f - e.sustain) * (t - e.attack) / e.decay;
    else
        level = e.sustain;
    float left = length - t;
    if (e.release > 0 && left < e.release) level *= left / e.release;
    return level;
}

AudioClipRef ClipSynth::Tone(std::string name, float frequency, float seconds, Wave wave, Envelope envelope,
                             float volume) {
    std::vector<float> buf(FramesFor(seconds));
    AddTone(buf, 0, seconds, frequency, frequency, wave, envelope, volume);
    return Make(std::move(name), std::move(buf));
}

AudioClipRef ClipSynth::Sweep(std::string name, float fromHz, float toHz, float seconds, Wave wave,
                              Envelope envelope, float volume) {
    std::vector<float> buf(FramesFor(seconds));
    AddTone(buf, 0, seconds, fromHz, toHz, wave, envelope, volume);
    return Make(std::move(name), std::move(buf));
}

AudioClipRef ClipSynth::Noise(std::string name, float seconds, Envelope envelope, float volume,
                              float brightness, uint32_t seed) {
    std::vector<float> buf(FramesFor(seconds));
    // Xorshift never leaves 0, so a zero seed would give a constant instead of noise.
    uint32_t x = seed ? seed : 1;
    // The lower bound keeps the filter moving and the division by sqrt(k) below finite.
    float smooth = 0, k = Mathf::Clamp(brightness, 0.01f, 1.0f);
    for (size_t i = 0; i < buf.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        float white = static_cast<float>(x) / 2147483648.0f - 1.0f;
        smooth += (white - smooth) * k; // one-pole low-pass
        float t = static_cast<float>(i) / kRate;
        // Darker noise is quieter after filtering; lift it back towards full level.
        buf[i] = smooth * volume * Level(envelope, t, seconds) / std::sqrt(k);
    }
    return Make(std::move(name), std::move(buf));
}

AudioClipRef ClipSynth::Click(std::string name, float seconds, float volume) {
    std::vector<float> buf(FramesFor(seconds));
    uint32_t x = 0x2545F491u;
    for (size_t i = 0; i < buf.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        float noise = static_cast<float>(x) / 2147483648.0f - 1.0f;
        float body = std::sin(t * 2.0f * Mathf::PI * 1800.0f);
        // The decay is fast: at 0.03 s the factor is exp(-5.4), about 0.005, so the default length
        // ends almost silent without an envelope.
        buf[i] = (0.6f * body + 0.4f * noise) * volume * std::exp(-t * 180.0f);
    }
    return Make(std::move(name), std::move(buf));
}

AudioClipRef ClipSynth::Chord(std::string name, const std::vector<float>& frequencies, float seconds,
                              Wave wave, Envelope envelope, float volume) {
    std::vector<float> buf(FramesFor(seconds));
    // Dividing by the root of the count keeps the loudness of unrelated pitches roughly steady:
    // four at volume 0.5 get 0.25 each.
    float each = frequencies.empty() ? 0 : volume / std::sqrt(static_cast<float>(frequencies.size()));
    for (float f : frequencies)
        AddTone(buf, 0, seconds, f, f, wave, envelope, each);
    return Make(std::move(name), std::move(buf));
}

AudioClipRef ClipSynth::Jingle(std::string name, const std::vector<Note>& notes, Wave wave, Envelope envelope,
                               float volume) {
    // The clip lasts until the latest note end, which need not belong to the last note in the
    // list.
    float end = 0;
    for (const Note& n : notes)
        end = std::max(end, n.start + n.duration);
    std::vector<float> buf(FramesFor(end));
    for (const Note& n : notes)
        AddTone(buf, FramesFor(n.start), n.duration, n.frequency, n.frequency, wave, envelope, volume);
    return Make(std::move(name), std::move(buf));
}

} // namespace platform
