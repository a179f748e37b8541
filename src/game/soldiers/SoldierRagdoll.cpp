/*
 * Switches a figure between its animated state and a physics ragdoll, and keeps the scene's tally
 * of ragdolls in flight. Ragdollonoff(true, ...) stops the animation, claims a place in the shared
 * RagdollsInFlight count and hands the parts to physics; with false it gives the place back and
 * takes the parts out of simulation. Land is the one place that gives a place back, and OnDestroy
 * calls it too, so a figure removed in mid-fall does not hold its place.
 */
#include "game/soldiers/SoldierRagdoll.h"
#include "game/soldiers/SoldierTree.h"
#include "platform/anim/AnimController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"

void SoldierRagdoll::Ragdollonoff(bool control, bool side) {
    platform::Transform& t = transform();
    platform::Transform* figure = control ? SoldierTree::Find(t, {{SoldierTree::kFigure}}) : nullptr;
    if (figure)
        if (auto* anim = figure->sceneObject().GetComponent<platform::AnimController>())
            anim->SetEnabled(false);
    RagdollsInFlight& flying = scene().GetSystem<RagdollsInFlight>();
    // A second call with control true while already in flight skips the count, so one figure holds
    // at most one place, but it still pushes the parts again.
    if (control && !inFlight_) {
        if (flying.count >= kMostInFlight) {
            // Past the limit the figure falls flat on its back at once: its parts keep out of the world.
            if (figure)
                figure->SetLocalRotation(figure->localRotation() * platform::Quaternion::Euler(-90, 0, 0));
            return;
        }
        ++flying.count;
        inFlight_ = true;
    } else if (!control) {
        Land();
    }
    platform::Vector3 p = t.position();
    // The blast starts 1 below the figure and half a unit to one side in z: with side true it sits
    // at z + 0.5 and throws the parts up and towards negative z.
    platform::Vector3 centre{p.x, p.y - 1, p.z + (side ? 0.5f : -0.5f)};
    for (size_t i = 0; i < ragdollgo.size(); ++i) {
        platform::SceneObject* part = ragdollgo[i].Get();
        if (!part) continue;
        if (auto* rb = part->GetComponent<platform::Rigidbody>()) {
            // A living figure's parts stay out of the physics world; they join it when it falls.
            if (control) rb->SetEnabled(true);
            rb->SetIsKinematic(!control);
            rb->SetUseGravity(control);
            rb->SetConstraints(platform::RigidbodyConstraints::None);
            if (control) rb->AddExplosionForce(2000, centre, 5);
        }
        platform::Collider* c = nullptr;
        if (i < 2)
            c = part->GetComponent<platform::BoxCollider>();
        else if (i < 10)
            c = part->GetComponent<platform::CapsuleCollider>();
        else
            c = part->GetComponent<platform::SphereCollider>();
        if (c) c->SetEnabled(control);
    }
}

void SoldierRagdoll::Land() {
    // The flag makes repeated calls harmless: landing and then being destroyed lowers the count
    // once.
    if (!inFlight_) return;
    inFlight_ = false;
    if (auto* flying = scene().FindSystem<RagdollsInFlight>()) --flying->count;
}

void SoldierRagdoll::OnDestroy() {
    Land();
}
