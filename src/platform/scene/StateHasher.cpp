/*
 * Folds bytes one at a time into a 64-bit FNV-1a state, so the order of Add calls counts as well
 * as the values. Object pointers become a marker and a place number from a map that is filled on
 * first use.
 */
#include "platform/scene/StateHasher.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {
// Markers that keep an absent or unplaced object from reading as a value.
constexpr uint8_t kAbsent = 0xA0, kPlaced = 0xA1, kUnplaced = 0xA2;

void PlaceTree(const SceneObject& o, std::unordered_map<const Object*, uint64_t>& places) {
    if (!o.inStateHash()) return;
    // Numbers follow the walk: a first root with two components takes 0, 1 and 2, and its first
    // child 3.
    places.emplace(&o, places.size());
    for (const auto& c : o.components())
        places.emplace(c.get(), places.size());
    for (const Transform* child : o.transform().children())
        PlaceTree(child->sceneObject(), places);
}
} // namespace

void StateHasher::Bytes(const void* data, size_t size) {
    auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        h_ = (h_ ^ b[i]) * 1099511628211ull;
}

void StateHasher::Add(std::string_view s) {
    // With the length first, "ab" then "c" differs from "a" then "bc".
    Add(s.size());
    Bytes(s.data(), s.size());
}

void StateHasher::Add(Vector3 v) {
    Add(v.x), Add(v.y), Add(v.z);
}

void StateHasher::Add(Quaternion q) {
    Add(q.x), Add(q.y), Add(q.z), Add(q.w);
}

void StateHasher::Add(const Object* o) {
    if (!o || !o->IsAlive()) {
        Add(kAbsent);
        return;
    }
    Place();
    if (auto it = places_.find(o); it != places_.end()) {
        Add(kPlaced);
        Add(it->second);
    } else {
        // Objects outside the map, such as those in a subtree left out of the hash, are told apart
        // by name only.
        Add(kUnplaced);
        Add(o->name());
    }
}

void StateHasher::Place() {
    if (placed_ || !scene_) return;
    placed_ = true;
    for (const SceneObject* r : scene_->roots())
        if (r->IsAlive()) PlaceTree(*r, places_);
}

} // namespace platform
