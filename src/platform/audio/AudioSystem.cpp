/*
 * Keeps a dense list of enabled sources, each knowing its own index, and at the end of a frame
 * syncs them before any playhead advances, so that step already uses the new pitch and loop
 * values.
 */
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Clock.h"

namespace platform {

void AudioSystem::OnEndOfFrame() {
    for (const Ref<AudioSource>& ref : sources_)
        if (AudioSource* s = ref.Get()) s->SyncToMixer();
    AudioMixer& mixer = AudioMixer::Current();
    if (!mixer.outputAttached()) mixer.Advance(Clock::Current().unscaledDeltaTime());
}

void AudioSystem::Add(AudioSource& s) {
    if (s.systemIndex_ >= 0) return;
    s.systemIndex_ = static_cast<int>(sources_.size());
    sources_.emplace_back(&s);
}

void AudioSystem::Remove(AudioSource& s) {
    if (s.systemIndex_ < 0) return;
    auto i = static_cast<size_t>(s.systemIndex_);
    if (i + 1 < sources_.size()) {
        sources_[i] = sources_.back();
        // The last entry fills the gap, so its stored index must follow: removing A from A, B, C
        // leaves C, B, and C's index becomes 0.
        if (AudioSource* moved = sources_[i].Get()) moved->systemIndex_ = s.systemIndex_;
    }
    sources_.pop_back();
    s.systemIndex_ = -1;
}

} // namespace platform
