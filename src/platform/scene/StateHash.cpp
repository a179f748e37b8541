#include "platform/scene/StateHash.h"
#include "platform/scene/Engine.h"
#include <cstring>

namespace platform {

namespace {
// FNV-1a over raw bytes: stable across runs of one build.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Vec(Vector3 v) { Value(v.x), Value(v.y), Value(v.z); }
};

void HashTree(Hasher& h, const SceneObject& o) {
    h.Bytes(o.name().data(), o.name().size());
    h.Value(o.activeSelf());
    h.Value(o.layer());
    h.Vec(o.transform().position());
    Quaternion q = o.transform().rotation();
    h.Value(q.x), h.Value(q.y), h.Value(q.z), h.Value(q.w);
    h.Vec(o.transform().localScale());
    h.Value(o.components().size());
    for (const Transform* c : o.transform().children())
        HashTree(h, c->sceneObject());
}
} // namespace

uint64_t StateHash(const Scene& scene) {
    Hasher h;
    for (const SceneObject* r : scene.roots())
        if (r->IsAlive()) HashTree(h, *r);
    return h.h;
}

uint64_t StateHash(Engine& engine) {
    Hasher h;
    h.Value(engine.frame());
    h.Value(engine.clock().timeAsDouble());
    Random::State s = engine.random().GetState();
    h.Value(s);
    if (engine.scenes().hasActiveScene()) h.Value(StateHash(engine.activeScene()));
    return h.h;
}

} // namespace platform
