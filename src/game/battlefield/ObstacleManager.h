#pragma once
#include "platform/core/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

// The level's obstacles, switched on at start from four flags: mine fields at marked points, the river or
// the bridge stretch of the field, and an artillery strike on the player's soldiers every 45 s.
class ObstacleManager : public platform::Behaviour {
public:
    // Authored.
    platform::Ref<platform::SceneObject> mineExpoPoses; // children mark the mine fields
    platform::Ref<platform::SceneObject> riverP;        // child 0: with river, child 1: without
    platform::Ref<platform::SceneObject> bridgeP;       // child 0: with bridge, child 1: without
    platform::Ref<platform::SceneObject> playerSoldiers;
    bool mines = false, river = false, artileryStrike = false, bridge = false;
    platform::Template artileryTemplate;
    platform::Template mineTemplate;

    // Seconds to the first artillery strike and between strikes (scaled time).
    static constexpr float kArtilleryInterval = 45;

    void Start() override;

    void SetObstacles();
    void SpawnMines();
    void StartMortartStrike();
    void SpawnArtileryStrike();
    void RiverActive(bool control);
    void BridgeActive(bool control);
    platform::Vector3 GetSoldierPosition();
};
