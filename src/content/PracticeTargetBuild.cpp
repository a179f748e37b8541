/*
 * Builds a straw figure from four primitives under one scaled and turned root, which also holds
 * the box collider and the two game components. The poses and sizes of the parts are in the root's
 * own units, before its scale of 1.8.
 */
#include "content/PracticeTargetBuild.h"
#include "content/Shapes.h"
#include "game/GameLayers.h"
#include "game/battlefield/EnemyBehaviour.h"
#include "game/battlefield/PlayerBehaviour.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"

namespace content {

using namespace platform;
using PK = PrimitiveKind;

void BuildPracticeTarget(Scene& s) {
    MaterialRef straw = Material::Create("Straw", Color::FromHex(0xd9b45a));
    MaterialRef post = Material::Create("Post", Color::FromHex(0x6b4a2a));
    MaterialRef ring = Material::Create("TargetRing", Color::FromHex(0xd8261c));
    SceneObject& dummy = s.CreateObject("PracticeTarget");
    dummy.transform().SetPositionAndRotation({-9, 0, 6}, Quaternion::Euler(0, 20, 0));
    dummy.transform().SetLocalScale(Vector3::one() * 1.8f); // big enough to hit with a finger
    // The "Enemy" layer the taps are cast against is the enemy side's.
    dummy.SetLayer(GameLayers::Enemy);
    // The parts are made after the root's layer is set, since a node is put on its parent's layer.
    Shapes::Mesh(s, "Post", PK::Cylinder, post, &dummy.transform(), {0, 0.7f, 0}, {0.14f, 1.4f, 0.14f});
    Shapes::Mesh(s, "Body", PK::Capsule, straw, &dummy.transform(), {0, 1.5f, 0}, {0.7f, 0.8f, 0.5f});
    Shapes::Mesh(s, "Head", PK::Sphere, straw, &dummy.transform(), {0, 2.25f, 0}, {0.45f, 0.45f, 0.45f});
    Shapes::Mesh(s, "Ring", PK::Cylinder, ring, &dummy.transform(), {0, 1.55f, -0.26f}, {0.45f, 0.03f, 0.45f},
                 Quaternion::Euler(90, 0, 0));
    BoxCollider& box = dummy.AddComponent<BoxCollider>();
    // The box is centred at 1.3 and 2.6 high, so it stands from 0 to 2.6 and takes in post, body
    // and head.
    box.SetSize({1.2f, 2.6f, 1.2f});
    box.SetCenter({0, 1.3f, 0});
    dummy.AddComponent<EnemyBehaviour>().maxHp = 20;
    dummy.AddComponent<PlayerBehaviour>().baseDamage = 1; // its camera: the main one, found at start
}

} // namespace content
