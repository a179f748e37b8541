#include "platform/render/ParticleSystem.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Scene.h"

namespace platform {

void ParticleSystem::OnLateUpdate(float delta) {
    constexpr size_t kAhead = 4;
    for (size_t i = 0; i < effects_.size(); ++i) {
        if (i + kAhead < effects_.size()) effects_[i + kAhead].Prefetch();
        if (ParticleEffect* e = effects_[i].Get())
            if (e->Simulate(delta) && e->stopAction != ParticleStopAction::None)
                finished_.push_back(effects_[i]);
    }
    // Stop actions change the list (a disabled effect leaves it), so they wait until every effect has run.
    for (auto& ref : finished_) {
        ParticleEffect* e = ref.Get();
        if (!e) continue;
        if (e->stopAction == ParticleStopAction::Destroy)
            scene().Destroy(e->sceneObject());
        else
            e->sceneObject().SetActive(false);
    }
    finished_.clear();
}

void ParticleSystem::Add(ParticleEffect& e) {
    if (e.systemIndex_ >= 0) return;
    e.systemIndex_ = static_cast<int>(effects_.size());
    effects_.emplace_back(&e);
}

void ParticleSystem::Remove(ParticleEffect& e) {
    if (e.systemIndex_ < 0) return;
    auto i = static_cast<size_t>(e.systemIndex_);
    if (i + 1 < effects_.size()) {
        effects_[i] = effects_.back();
        if (ParticleEffect* moved = effects_[i].Get()) moved->systemIndex_ = e.systemIndex_;
    }
    effects_.pop_back();
    e.systemIndex_ = -1;
}

uint64_t ParticleSystem::NextSeed() {
    // SplitMix64 of the run's seed and the play's number: well spread streams for neighbouring plays.
    uint64_t z = Random::Current().GetSeed() + 0x9E3779B97F4A7C15ull * ++plays_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace platform
