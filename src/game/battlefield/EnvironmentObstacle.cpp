/*
 * Translates soldiers entering and leaving an obstacle's trigger into effects that depend on the
 * obstacle's type. Rivers and bridges act at once through the soldier's movement. A minefield
 * instead keeps a list of the soldier objects inside it, and the first entry starts a delayed
 * explosion that hits whoever is still listed when it fires.
 */
#include "game/battlefield/EnvironmentObstacle.h"
#include "game/battlefield/CameraShake.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierMovement.h"
#include "platform/anim/AnimController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include <algorithm>

namespace {
SoldierMovement* MovementOf(platform::SceneObject& o) {
    return o.GetComponentInParent<SoldierMovement>();
}
} // namespace

void EnvironmentObstacle::Awake() {
    // The delayed Invoke in OnTriggerEnter uses this name.
    ExposeOperation("ExplosionMine", [this] { ExplosionMine(); });
}

void EnvironmentObstacle::OnTriggerEnter(platform::Collider& other) {
    platform::SceneObject& o = other.sceneObject();
    if (!o.CompareTag("Soldier")) return;
    switch (obstacleType) {
    case ObstacleType::River:
        if (SoldierMovement* m = MovementOf(o)) m->InRiver();
        break;
    case ObstacleType::Mines: {
        platform::Ref<platform::SceneObject> ref(o);
        // A repeated entry must not list the same object twice, or the blast would hit it twice.
        if (std::find(Soldiers.begin(), Soldiers.end(), ref) == Soldiers.end()) Soldiers.push_back(ref);
        // Only the first entry starts the fuse; later soldiers join the list without restarting
        // the delay.
        if (!explosion) {
            if (auto* anim = GetComponent<platform::AnimController>()) anim->SetTrigger("TriggerMines");
            Invoke("ExplosionMine", kMineDelay);
            explosion = true;
        }
        break;
    }
    case ObstacleType::Bridge:
        if (SoldierMovement* m = MovementOf(o)) m->StartBridgeMovement();
        break;
    case ObstacleType::ArtileryStrike:
        break;
    }
}

void EnvironmentObstacle::OnTriggerExit(platform::Collider& other) {
    platform::SceneObject& o = other.sceneObject();
    if (!o.CompareTag("Soldier")) return;
    if (obstacleType == ObstacleType::River) {
        if (SoldierMovement* m = MovementOf(o)) m->ExitRiver();
    } else if (obstacleType == ObstacleType::Mines) {
        platform::Ref<platform::SceneObject> ref(o);
        // Leaving before the delay runs out spares the soldier.
        std::erase(Soldiers, ref);
    }
}

void EnvironmentObstacle::ExplosionMine() {
    if (CameraShake* shake = CameraShake::Instance()) shake->ShakeCamera(3, 0.5f);
    // Each child is one mine: it gets its own explosion at its place and is then hidden.
    for (platform::Transform* child : transform().children()) {
        if (Explosion) Explosion.Instantiate(scene(), child->position(), child->rotation());
        child->sceneObject().SetActive(false);
    }
    // Copy: a death may change what touches the field.
    std::vector<platform::Ref<platform::SceneObject>> inside = Soldiers;
    // A listed object may be gone by now, so each reference is checked before use.
    for (auto& s : inside)
        if (s)
            if (auto* soldier = s->GetComponentInParent<SoldierBehaviour>()) soldier->BombEffect(1, 0);
}
