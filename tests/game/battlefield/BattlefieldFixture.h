/*
 * Builds single soldiers, towers and a shaking camera in an empty scene, so that a test can check
 * damage without a whole level. The helpers create an object, give it a tag, layer and collider
 * that a hit can be matched against, and return the component a test asks about. A soldier's hub
 * is wired by hand to its combat, type and movement. Tests run frames after placing things, then
 * read health or death through the hub.
 */
#pragma once
#include "game/GameLayers.h"
#include "game/battlefield/CameraShake.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierMovement.h"
#include "game/soldiers/SoldierType.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/CameraRig.h"
#include "support/EngineFixture.h"
#include <string>

// A bare field: soldiers reduced to what weapons, bombs and obstacles touch (hub, combat values, looks,
// movement, a collider on their side's layer), towers, and the camera shake.
class BattlefieldTest : public EngineTest {
protected:
    // The base fixture's engine still exists here, so the scene's objects are gone before it is.
    ~BattlefieldTest() override { engine.scenes().Unload(); }

    // A lane soldier of the side at the position, with the given health, not moving unless asked.
    SoldierBehaviour& Soldier(platform::Vector3 at, bool side, float health = 100,
                              const std::string& name = "") {
        platform::SceneObject& o = scene().CreateObject(name.empty() ? "soldier" : name);
        o.SetTag("Soldier");
        o.SetLayer(GameLayers::OfSide(side));
        o.transform().SetPosition(at);
        auto& body = o.AddComponent<platform::Rigidbody>();
        // Kinematic, so gravity and contacts leave the soldier where the test put it.
        body.SetIsKinematic(true);
        o.AddComponent<platform::SphereCollider>().SetRadius(0.4f);
        auto& hub = o.AddComponent<SoldierBehaviour>();
        hub.towerSoldier = false;
        hub.soldier_Side = side;
        auto& combat = o.AddComponent<SoldierCombat>();
        // Both values are set, so the soldier starts at full health.
        combat.healthValue = combat.maxHealth = health;
        o.AddComponent<SoldierType>();
        auto& movement = o.AddComponent<SoldierMovement>();
        movement.direction = side ? 1 : -1;
        movement.player = side;
        // Linked last, once the components exist; Health() reads through soldier_Combat.
        hub.soldier_Combat = combat;
        hub.soldier_Type = o.GetComponent<SoldierType>();
        hub.soldier_Movement = movement;
        return hub;
    }

    TowerBehaviour& Tower(platform::Vector3 at, bool side) {
        platform::SceneObject& o = scene().CreateObject(side ? "player tower" : "enemy tower");
        o.SetTag("Tower");
        o.SetLayer(GameLayers::OfSide(side));
        o.transform().SetPosition(at);
        o.AddComponent<platform::BoxCollider>().SetSize({2, 4, 2});
        auto& tower = o.AddComponent<TowerBehaviour>();
        // Health is not set here, so tests compare it before and after a hit.
        tower.side = side;
        return tower;
    }

    CameraShake& Shake() {
        platform::SceneObject& o = scene().CreateObject("camera rig");
        o.AddComponent<platform::CameraRig>();
        return o.AddComponent<CameraShake>();
    }

    static float Health(const SoldierBehaviour& s) { return s.soldier_Combat->healthValue; }
    // Converts a frame count to seconds at 60 frames a second, 90 to 1.5; it runs no frames.
    float Seconds(int frames) const { return static_cast<float>(frames) / 60.0f; }
};
