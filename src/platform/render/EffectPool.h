#pragma once
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSystem.h"
#include "platform/scene/Template.h"
#include <vector>

namespace platform {

// Copies of particle effect templates kept for reuse, so that a battle's bursts (muzzle flashes, blood,
// sparks, blasts) make no new objects once it is under way. Spawn places a copy like Template::Instantiate;
// when the copy's effect has finished, its object is deactivated instead of destroyed and the next Spawn of
// the same template takes it again, placed, scaled and played as a fresh copy would be. A template whose copy
// is no single self-ending effect (none at its root, or effects below it that destroy themselves) is copied
// every time, and so is one of a template that already has kMostCopies (its copy then destroys itself when
// done, so that a pile of bursts in one moment does not stay in memory). What Spawn gives is left out of the
// scene's state hash: it is a picture, and which copy shows a burst is no part of the battle.
class EffectPool : public SceneSystem {
public:
    static constexpr size_t kMostCopies = 128;

    explicit EffectPool(Scene& scene) : SceneSystem(scene) {}
    int order() const override { return SystemOrder::Bookkeeping; }

    static EffectPool& Of(Scene& scene);

    SceneObject& Spawn(const Template& t, Vector3 position, Quaternion rotation);

    // Off: every Spawn makes a fresh copy, which is destroyed when its effect ends (for comparisons).
    void SetReuse(bool on) { reuse_ = on; }
    // Copies made, and of them those waiting for reuse.
    int made() const;
    int idle() const;

private:
    struct Kind {
        Template t;
        bool reusable = false;
        Vector3 scale{1, 1, 1}; // the fresh copy's own
        std::vector<Ref<SceneObject>> copies;
        size_t next = 0; // where the search for an idle copy starts
    };
    Kind& KindOf(const Template& t);
    static bool Reusable(SceneObject& copy);
    SceneObject* Idle(Kind& k);

    std::vector<Kind> kinds_;
    bool reuse_ = true;
};

} // namespace platform
