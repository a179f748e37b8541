/*
 * Gives physics tests an empty scene to fill, short helpers that place colliders and bodies in it,
 * and a probe that turns physics callbacks into text. A test places its objects, hangs probes on
 * them, advances the world with Step and then reads the recorded lines or the probe's own fields.
 * Probes made through the fixture share its one recorder, so lines from different objects end up
 * in a single list, in the order the callbacks ran.
 */
#pragma once
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionListener.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerListener.h"
#include "platform/scene/Behaviour.h"
#include "support/CallRecorder.h"
#include "support/EngineFixture.h"
#include <string>

// Records every physics callback as "<listener> <event> <other object>".
class PhysicsProbe : public platform::Behaviour,
                     public platform::TriggerListener,
                     public platform::CollisionListener {
public:
    PhysicsProbe(CallRecorder& r, std::string n) : recorder(&r), label(std::move(n)) {}

    void OnTriggerEnter(platform::Collider& o) override { Note("trigger-enter", o); }
    void OnTriggerStay(platform::Collider& o) override {
        // Counted and not recorded, so the call list does not grow with the number of steps an
        // overlap lasts.
        ++stays;
        (void)o;
    }
    void OnTriggerExit(platform::Collider& o) override { Note("trigger-exit", o); }
    void OnCollisionEnter(const platform::Collision& c) override {
        // Enter and stay both overwrite this; an exit leaves the last contact readable.
        last = c;
        Note("collision-enter", *c.collider);
    }
    void OnCollisionStay(const platform::Collision& c) override { last = c; }
    void OnCollisionExit(const platform::Collision& c) override { Note("collision-exit", *c.collider); }

    // Not owned: the recorder must outlive the probe.
    CallRecorder* recorder;
    std::string label;
    int stays = 0;
    platform::Collision last;

private:
    void Note(const char* what, platform::Collider& other) {
        // A probe labelled "crate" that touches "ground" adds "crate collision-enter ground".
        recorder->Add(label + " " + what + " " + other.sceneObject().name());
    }
};

// An engine with an empty scene and helpers that place colliders.
class PhysicsTest : public EngineTest {
protected:
    // Unloading here, before the members are destroyed, means that probes still in the scene never
    // hold a pointer to a dead recorder.
    ~PhysicsTest() override { engine.scenes().Unload(); }

    platform::PhysicsWorld& world() { return scene().GetSystem<platform::PhysicsWorld>(); }
    platform::Physics physics() { return platform::Physics::Of(scene()); }

    platform::SceneObject& Object(const std::string& name, platform::Vector3 position, int layer = 0) {
        platform::SceneObject& o = scene().CreateObject(name);
        o.transform().SetPosition(position);
        o.SetLayer(layer);
        return o;
    }
    platform::BoxCollider& Box(const std::string& name, platform::Vector3 position,
                               platform::Vector3 size = {1, 1, 1}, bool trigger = false, int layer = 0) {
        // Position and layer are already set when the collider is added; size and trigger flag
        // follow before any step runs.
        auto& c = Object(name, position, layer).AddComponent<platform::BoxCollider>();
        c.SetSize(size);
        c.SetIsTrigger(trigger);
        return c;
    }
    platform::Rigidbody& Kinematic(platform::Component& on) {
        auto& rb = on.sceneObject().AddComponent<platform::Rigidbody>();
        rb.SetIsKinematic(true);
        return rb;
    }
    PhysicsProbe& Probe(platform::Component& on) {
        return on.sceneObject().AddComponent<PhysicsProbe>(calls, on.sceneObject().name());
    }
    // One step of the given length, without the rest of a frame.
    void Step(float dt = 0.02f) { world().OnFixedStep(dt); }

    CallRecorder calls;
};
