/*
 * Counts a scene's living soldiers, objects, routines and physics load, adds the process's memory
 * figures, and formats the result as one line of text. The result is plain numbers, so two can be
 * compared after the scene has moved on.
 */
#include "content/BattleCensus.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "platform/core/ProcessMemory.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include <cstdio>

namespace content {

BattleCensus BattleCensus::Take(platform::Scene& scene) {
    BattleCensus c;
    for (SoldierBehaviour* s : scene.FindObjectsOfType<SoldierBehaviour>()) {
        if (s->towerSoldier || s->isDead) continue;
        ++(s->soldier_Side ? c.soldiersPlayer : c.soldiersEnemy);
    }
    c.objects = scene.objectCount();
    c.routines = scene.routines().runningCount();
    // Without a physics world, bodies and colliders stay 0, the same as in a world that holds
    // none.
    if (auto* world = scene.FindSystem<platform::PhysicsWorld>()) {
        c.bodies = world->bodyCount();
        c.colliders = world->colliderCount();
    }
    constexpr double kMB = 1024.0 * 1024.0;
    c.residentMB = static_cast<double>(platform::ProcessMemory::ResidentBytes()) / kMB;
    c.heapMB = static_cast<double>(platform::ProcessMemory::HeapInUseBytes()) / kMB;
    return c;
}

std::string BattleCensus::Line() const {
    char b[256];
    // The size bound cuts a line at 255 characters rather than overrunning the buffer.
    std::snprintf(b, sizeof b,
                  "soldiers %d (player %d, enemy %d), objects %zu, bodies %d, colliders %d, routines %zu, "
                  "rss %.1f MB, heap %.1f MB",
                  soldiers(), soldiersPlayer, soldiersEnemy, objects, bodies, colliders, routines, residentMB,
                  heapMB);
    return b;
}

} // namespace content
