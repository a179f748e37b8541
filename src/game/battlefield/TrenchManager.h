#pragma once
#include "platform/anim/AnimController.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include <vector>

class TrenchesControl;
class TowerBehaviour;

// The parent of the scene's trenches: holds them in child order with the enemy tower that can be picked,
// and carries out the player's choice of target (a trench or the tower).
class TrenchManager : public platform::Behaviour {
public:
    std::vector<platform::Ref<TrenchesControl>> Trenches;
    platform::Ref<platform::SceneObject> currentTower; // its last child is the tower's target flag
    platform::Ref<TowerBehaviour> towerBh;

    void Start() override;

    void ChooseTrench(platform::Vector3 ObjPose);
    void SetTargetTrenchPlayer(TrenchesControl* trench);
    void SetTower(platform::SceneObject* tower);
    void GetTower(platform::SceneObject* tower);
    void TakeTrench(TrenchesControl* trench);
    void TakeTower(platform::AnimController* flag);
    int GetTrenchIndex(const TrenchesControl* trench) const;

private:
    void BuildList();
};
