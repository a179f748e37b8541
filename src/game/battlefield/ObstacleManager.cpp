/*
 * Sets up the level's obstacles once, at start, from the authored flags. Mines are created at
 * marked points, river and bridge each switch between two prepared models, and artillery runs on a
 * repeating timer that creates one strike per call. Mines and strikes are both EnvironmentObstacle
 * objects, told apart by the type written right after creation.
 */
#include "game/battlefield/ObstacleManager.h"
#include "game/battlefield/EnvironmentObstacle.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include <vector>

using platform::Vector3;

namespace {
// Shows child 0 of the node when control is set and child 1 otherwise.
void ShowOneOfTwo(platform::SceneObject* node, bool control) {
    // A level may lack the node or either child; whatever is there is still switched.
    if (!node) return;
    platform::Transform& t = node->transform();
    if (t.childCount() > 0) t.GetChild(0).sceneObject().SetActive(control);
    if (t.childCount() > 1) t.GetChild(1).sceneObject().SetActive(!control);
}
} // namespace

void ObstacleManager::Start() {
    // The timer in StartMortartStrike names its operation by this same string, so the two must
    // match, and it is registered before SetObstacles can start the timer.
    ExposeOperation("SpawnArtileryStrike", [this] { SpawnArtileryStrike(); });
    SetObstacles();
}

void ObstacleManager::SetObstacles() {
    if (mines) SpawnMines();
    if (artileryStrike) StartMortartStrike();
    // Called for a cleared flag too, since the model without the river or bridge then has to be
    // shown.
    RiverActive(river);
    BridgeActive(bridge);
}

void ObstacleManager::RiverActive(bool control) {
    ShowOneOfTwo(riverP.Get(), control);
}

void ObstacleManager::BridgeActive(bool control) {
    ShowOneOfTwo(bridgeP.Get(), control);
}

void ObstacleManager::SpawnMines() {
    if (!mineExpoPoses || !mineTemplate) return;
    // The positions are copied first, so that creating objects does not happen while the child
    // list is being walked.
    std::vector<Vector3> poses;
    for (platform::Transform* child : mineExpoPoses->transform().children())
        poses.push_back(child->position());
    for (Vector3 p : poses)
        if (auto* obstacle = mineTemplate.Instantiate<EnvironmentObstacle>(scene(), p, {}))
            obstacle->obstacleType = ObstacleType::Mines;
}

void ObstacleManager::StartMortartStrike() {
    InvokeRepeating("SpawnArtileryStrike", kArtilleryInterval, kArtilleryInterval);
}

void ObstacleManager::SpawnArtileryStrike() {
    if (!artileryTemplate) return;
    if (auto* obstacle = artileryTemplate.Instantiate<EnvironmentObstacle>(scene(), GetSoldierPosition(), {}))
        obstacle->obstacleType = ObstacleType::ArtileryStrike;
}

// Picks the place of one random child of the soldiers' node. With no node or no children, the
// strike falls on a random ground point, x from -6 to 6 and z from 0 to 35.
Vector3 ObstacleManager::GetSoldierPosition() {
    platform::Random& r = platform::Random::Current();
    if (playerSoldiers && playerSoldiers->transform().childCount() > 0) {
        platform::Transform& t = playerSoldiers->transform();
        return t.GetChild(r.Range(0, t.childCount())).position();
    }
    float x = r.Range(-6.0f, 6.0f);
    float z = r.Range(0.0f, 35.0f);
    return {x, 0, z};
}
