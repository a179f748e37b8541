/*
 * Loads a battle by raising tower health, then spawning soldiers and overwriting each one's place
 * and health. Without a spawner only the towers change.
 */
#include "content/CrowdedBattle.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierMovement.h"
#include "game/spawning/SpawnManager.h"
#include "platform/scene/Scene.h"

namespace content {

void CrowdBattle(platform::Scene& scene, int soldiers, bool spread) {
    for (TowerBehaviour* t : scene.FindObjectsOfType<TowerBehaviour>())
        t->currentHealth = t->totalHealth = 1 << 30;
    SpawnManager* spawner = scene.FindObjectOfType<SpawnManager>();
    if (!spawner) return;
    for (int i = 0; i < soldiers; ++i) {
        bool side = i % 2 == 0;
        // Neighbouring even and odd i share k, so both sides get the same mix: type 1 at k = 9, 19
        // and so on.
        int k = i / 2;
        spawner->SpawnSoldier(k % 10 == 9 ? 1 : 0, side);
        SoldierBehaviour& s = *spawner->NewSoldier;
        float x = -5.5f + static_cast<float>(k % 12);
        float rank = static_cast<float>(k / 12);
        // For i = 50, k is 25: column 1 puts x at -4.5, and rank 2 puts z at 29.8 spread or 14
        // packed.
        float z = spread ? (side ? 33.0f - rank * 1.6f : 39.0f + rank * 1.6f)
                         : 10.0f + rank * 2.0f + (side ? 0.0f : 6.0f);
        s.transform().SetPosition({x, 0, z});
        s.soldier_Movement->firstPoseX = x;
        s.soldier_Movement->firstMove = false;
        s.soldier_Combat->healthValue = s.soldier_Combat->maxHealth = 1e9f;
    }
}

} // namespace content
