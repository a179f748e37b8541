/*
 * Forwards a tagged soldier's entry to the SoldierMovement on the collider's object or a parent;
 * other colliders are ignored.
 */
#include "game/battlefield/BridgePassedTrigger.h"
#include "game/soldiers/SoldierMovement.h"
#include "platform/physics/Collider.h"

void BridgePassedTrigger::OnTriggerEnter(platform::Collider& other) {
    platform::SceneObject& o = other.sceneObject();
    if (!o.CompareTag("Soldier")) return;
    if (auto* m = o.GetComponentInParent<SoldierMovement>()) m->BridgePassedTrigger();
}
