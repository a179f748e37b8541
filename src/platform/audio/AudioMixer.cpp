/*
 * Keeps a list of voices, each a clip with a fractional playhead, and either renders them to
 * stereo or moves them on in silence. Play adds a voice and returns the id by which later calls
 * find it; once the voice is gone, those calls do nothing or answer false or 0. Mix and Advance
 * move playheads through Step, which wraps looping voices and marks others ended, and RemoveEnded
 * then drops the ended ones. One mutex guards this state, and the private helpers expect their
 * caller to hold it.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/core/Services.h"
#include <algorithm>
#include <cmath>

namespace platform {

AudioMixer::AudioMixer(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : AudioClip::kDefaultFrequency) {
}

AudioMixer& AudioMixer::Current() {
    return Services::GetOrMake(&Services::mixer, "AudioMixer::Current()");
}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}
const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

AudioMixer::VoiceId AudioMixer::Play(AudioClipRef clip, VoiceParams params, double startSeconds) {
    // An empty clip has no frame to read, and looping it would make Step take a remainder by zero.
    if (!clip || clip->frames() == 0) return 0;
    std::lock_guard lock(mutex_);
    // The playhead counts frames of the clip, not of the output: 0.5 s into a 44100 Hz clip is
    // frame 22050. This is worked out before the clip is moved into the voice.
    double start = std::clamp(startSeconds * clip->frequency(), 0.0, static_cast<double>(clip->frames()));
    voices_.push_back(Voice{nextId_, std::move(clip), params, start});
    Step(voices_.back(), 0); // a start at or past the end
    if (voices_.back().ended) {
        voices_.pop_back();
        return 0;
    }
    // The id is used up only when the voice stays. Counting starts at 1, so 0 is free to mean no
    // voice.
    return nextId_++;
}

void AudioMixer::Update(VoiceId id, VoiceParams params) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->params = params;
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->paused = paused;
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    // SetTime can end a voice between two mixes, and it then stays listed until the next Mix or
    // Advance, so ended is tested too.
    return v && !v->paused && !v->ended;
}

bool AudioMixer::HasVoice(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v && !v->ended;
}

double AudioMixer::Time(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v && !v->ended ? v->position / v->clip->frequency() : 0.0;
}

void AudioMixer::SetTime(VoiceId id, double seconds) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->position = std::clamp(seconds * v->clip->frequency(), 0.0, static_cast<double>(v->clip->frames()));
        // A step of 0 only applies the end rule: at the clip's very end a looping voice goes back
        // to frame 0, while another is marked ended.
        Step(*v, 0);
    }
}

int AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

int AudioMixer::sampleRate() const {
    std::lock_guard lock(mutex_);
    return sampleRate_;
}
void AudioMixer::SetSampleRate(int rate) {
    std::lock_guard lock(mutex_);
    if (rate > 0) sampleRate_ = rate;
}
void AudioMixer::SetMasterVolume(float v) {
    std::lock_guard lock(mutex_);
    master_ = std::max(0.0f, v);
}
bool AudioMixer::outputAttached() const {
    std::lock_guard lock(mutex_);
    return outputAttached_;
}
void AudioMixer::SetOutputAttached(bool attached) {
    std::lock_guard lock(mutex_);
    outputAttached_ = attached;
}

void AudioMixer::Step(Voice& v, double frames) {
    v.position += frames;
    auto length = static_cast<double>(v.clip->frames());
    if (v.position < length) return;
    // The overshoot is kept so that loops stay in time: in a clip of 100 frames, 99.5 moved by 1
    // goes on at 0.5.
    if (v.params.loop)
        v.position = std::fmod(v.position, length);
    else
        v.ended = true;
}

void AudioMixer::RemoveEnded() {
    std::erase_if(voices_, [](const Voice& v) { return v.ended; });
}

void AudioMixer::SetLimiter(float ceiling) {
    std::lock_guard lock(mutex_);
    ceiling_ = std::max(0.0f, ceiling);
    limiterGain_ = 1;
}
void AudioMixer::SetTap(Tap tap) {
    std::lock_guard lock(mutex_);
    tap_ = std::move(tap);
    advanceDebt_ = 0;
}

uint64_t AudioMixer::advanceCount() const {
    std::lock_guard lock(mutex_);
    return advances_;
}

void AudioMixer::Advance(double seconds) {
    std::unique_lock lock(mutex_);
    ++advances_;
    if (tap_) {
        // Only whole frames can be mixed, so the fraction waits for the next call: at 48000 Hz,
        // 0.01001 s is 480.48 frames, of which 480 are mixed now and 0.48 is carried over.
        advanceDebt_ += std::max(0.0, seconds) * sampleRate_;
        auto frames = static_cast<int64_t>(advanceDebt_);
        advanceDebt_ -= static_cast<double>(frames);
        // Mix locks the mutex itself and std::mutex is not recursive, so the lock is released
        // around it. Moving the buffer out first keeps it private to this call, and putting it
        // back lets the next call reuse its memory.
        std::vector<float> block = std::move(scratch_);
        lock.unlock();
        constexpr int kBlock = 1024;
        block.resize(2 * kBlock);
        for (int64_t done = 0; done < frames; done += kBlock)
            Mix(block.data(), static_cast<int>(std::min<int64_t>(kBlock, frames - done)));
        lock.lock();
        scratch_ = std::move(block);
        return;
    }
    for (Voice& v : voices_)
        if (!v.paused && !v.ended) Step(v, seconds * v.clip->frequency() * std::max(0.0f, v.params.pitch));
    RemoveEnded();
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.paused || v.ended) continue;
        const AudioClip& clip = *v.clip;
        const int64_t length = clip.frames();
        const bool stereo = clip.channels() == 2;
        // Clip frames per output frame: a 44100 Hz clip at 48000 Hz and pitch 1 moves 0.91875 a
        // time. A negative pitch counts as 0 and holds still.
        const double step =
            static_cast<double>(clip.frequency()) / sampleRate_ * std::max(0.0f, v.params.pitch);
        const float gain = v.params.mute ? 0.0f : v.params.volume * master_;
        for (int i = 0; i < frames && !v.ended; ++i) {
            // Position 10.25 blends three quarters of frame 10 with one quarter of frame 11.
            auto at = static_cast<int64_t>(v.position);
            auto frac = static_cast<float>(v.position - static_cast<double>(at));
            // The sample after the last is the first again when looping, else silence.
            int64_t next = at + 1 < length ? at + 1 : (v.params.loop ? 0 : -1);
            float l0 = clip.Sample(at, 0), r0 = stereo ? clip.Sample(at, 1) : l0;
            float l1 = next >= 0 ? clip.Sample(next, 0) : 0.0f;
            float r1 = next >= 0 ? (stereo ? clip.Sample(next, 1) : l1) : 0.0f;
            out[2 * i] += (l0 + (l1 - l0) * frac) * gain;
            out[2 * i + 1] += (r0 + (r1 - r0) * frac) * gain;
            Step(v, step);
        }
    }
    RemoveEnded();
    if (ceiling_ > 0) Limit(out, frames);
    // Runs with the mutex held, so a tap must not call the mixer's locking methods: it would wait
    // for itself.
    if (tap_ && frames > 0) tap_(out, frames);
}

void AudioMixer::Limit(float* out, int frames) {
    // Recovers by about 1 - 1/e over 0.1 s.
    const float release = 1.0f - std::exp(-1.0f / (0.1f * static_cast<float>(sampleRate_)));
    for (int i = 0; i < frames; ++i) {
        float peak = std::max(std::abs(out[2 * i]), std::abs(out[2 * i + 1]));
        // Recovery comes before the ceiling test, so the test has the last word on each frame.
        // With a ceiling of 0.9, a peak of 1.8 cuts the gain to 0.5 at once. Both channels share
        // the gain, which keeps the stereo balance.
        limiterGain_ += (1.0f - limiterGain_) * release;
        if (peak * limiterGain_ > ceiling_) limiterGain_ = ceiling_ / peak;
        out[2 * i] *= limiterGain_;
        out[2 * i + 1] *= limiterGain_;
    }
}

} // namespace platform
