/*
 * Reduces a scene, or a whole engine, to one 64-bit number. Each live root is walked depth first,
 * and every object on the way feeds its own values and its components into a shared StateHasher.
 * The engine form folds the scene's finished hash in as a single value.
 */
#include "platform/scene/StateHash.h"
#include "platform/scene/Engine.h"
#include "platform/scene/StateHasher.h"
#include <typeinfo>

namespace platform {

namespace {
void HashTree(StateHasher& h, const SceneObject& o) {
    // Leaves out the children too, whatever their own flags say.
    if (!o.inStateHash()) return;
    h.Add(o.name());
    h.Add(o.activeSelf());
    h.Add(o.layer());
    h.Add(o.transform().position());
    h.Add(o.transform().rotation());
    h.Add(o.transform().localScale());
    h.Add(o.components().size());
    for (const auto& c : o.components()) {
        // typeid on the dereferenced object gives the component's most derived type.
        const Component& component = *c;
        h.Add(typeid(component).name());
        h.Add(c->enabled());
        c->AddToStateHash(h);
    }
    for (const Transform* child : o.transform().children())
        HashTree(h, child->sceneObject());
}
} // namespace

uint64_t StateHash(const Scene& scene) {
    StateHasher h(&scene);
    for (const SceneObject* r : scene.roots())
        if (r->IsAlive()) HashTree(h, *r);
    return h.value();
}

uint64_t StateHash(Engine& engine) {
    StateHasher h;
    h.Add(engine.frame());
    h.Add(engine.clock().timeAsDouble());
    Random::State s = engine.random().GetState();
    h.Bytes(&s, sizeof s);
    if (engine.scenes().hasActiveScene()) h.Add(StateHash(engine.activeScene()));
    return h.value();
}

} // namespace platform
