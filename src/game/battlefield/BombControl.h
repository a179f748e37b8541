/*
 * Turns a bomb's first physics event, collision or trigger, into one explosion of its strike. All
 * six callbacks lead to Contact, which reports the bomb's position to the strike and then requests
 * the bomb's destruction; that request makes later events return early.
 */
#pragma once
#include "platform/physics/CollisionListener.h"
#include "platform/physics/TriggerListener.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

class BombBehaviour;

// One falling bomb of a strike: explodes at its first contact of any kind and is removed.
class BombControl : public platform::Behaviour,
                    public platform::CollisionListener,
                    public platform::TriggerListener {
public:
    // Set by SetBomb right after spawning; without it a contact still removes the bomb, but
    // nothing explodes.
    platform::Ref<BombBehaviour> bomb_Behaviour;

    void SetBomb(BombBehaviour* parent) { bomb_Behaviour = parent; }

    void OnCollisionEnter(const platform::Collision&) override { Contact(); }
    void OnCollisionStay(const platform::Collision&) override { Contact(); }
    void OnCollisionExit(const platform::Collision&) override { Contact(); }
    void OnTriggerEnter(platform::Collider&) override { Contact(); }
    void OnTriggerStay(platform::Collider&) override { Contact(); }
    void OnTriggerExit(platform::Collider&) override { Contact(); }

private:
    void Contact();
};
