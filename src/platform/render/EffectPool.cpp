#include "platform/render/EffectPool.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Scene.h"

namespace platform {

EffectPool& EffectPool::Of(Scene& scene) {
    return scene.GetSystem<EffectPool>();
}

EffectPool::Kind& EffectPool::KindOf(const Template& t) {
    for (Kind& k : kinds_)
        if (k.t == t) return k;
    Kind& k = kinds_.emplace_back();
    k.t = t;
    return k;
}

// One effect at the root that destroys its object when done, and no effect below that destroys its own.
bool EffectPool::Reusable(SceneObject& copy) {
    auto* root = copy.GetComponent<ParticleEffect>();
    if (!root || root->stopAction != ParticleStopAction::Destroy || root->loop) return false;
    for (ParticleEffect* e : copy.GetComponentsInChildren<ParticleEffect>(true))
        if (e != root && e->stopAction == ParticleStopAction::Destroy) return false;
    return true;
}

SceneObject* EffectPool::Idle(Kind& k) {
    // Copies mostly finish in the order they were spawned: start where the last search ended.
    const size_t n = k.copies.size();
    for (size_t i = 0; i < n; ++i) {
        size_t at = (k.next + i) % n;
        SceneObject* o = k.copies[at].Get();
        if (o && !o->activeSelf() && !o->destroyRequested() && !o->transform().parent()) {
            k.next = (at + 1) % n;
            return o;
        }
    }
    return nullptr;
}

SceneObject& EffectPool::Spawn(const Template& t, Vector3 position, Quaternion rotation) {
    Kind* k = &KindOf(t);
    if (reuse_ && k->reusable)
        if (SceneObject* o = Idle(*k)) {
            o->transform().SetPositionAndRotation(position, rotation);
            o->transform().SetLocalScale(k->scale);
            o->SetActive(true); // plays again at the next particle step, as a fresh copy does
            return *o;
        }
    const size_t kind = static_cast<size_t>(k - kinds_.data());
    SceneObject& o = t.Instantiate(scene(), position, rotation);
    o.SetInStateHash(false);
    if (!reuse_) return o;
    k = &kinds_[kind]; // a recipe that spawns effects of its own may have moved the list
    if (k->copies.empty()) k->reusable = Reusable(o);
    if (!k->reusable) return o;
    // Drop copies that are gone (destroyed with the scene's other objects, or by whoever holds them).
    std::erase_if(k->copies, [](const Ref<SceneObject>& c) { return !c; });
    k->next = 0;
    if (k->copies.size() >= kMostCopies) return o;
    o.GetComponent<ParticleEffect>()->stopAction = ParticleStopAction::Disable;
    k->scale = o.transform().localScale();
    k->copies.emplace_back(o);
    return o;
}

int EffectPool::made() const {
    int n = 0;
    for (const Kind& k : kinds_)
        for (const Ref<SceneObject>& c : k.copies)
            n += c ? 1 : 0;
    return n;
}

int EffectPool::idle() const {
    int n = 0;
    for (const Kind& k : kinds_)
        for (const Ref<SceneObject>& c : k.copies)
            n += c && !c->activeSelf() ? 1 : 0;
    return n;
}

} // namespace platform
