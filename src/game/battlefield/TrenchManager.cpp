/*
 * Turns the player's tap into one shared target for the trenches. ChooseTrench finds what lies
 * nearest to the tapped point and passes it to SetTargetTrenchPlayer or SetTower. Both hand the
 * target to every listed trench and switch the flags, so that choosing a trench takes the mark off
 * the tower and the reverse. GetTower has to supply the tower before it can be picked.
 */
#include "game/battlefield/TrenchManager.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/battlefield/TrenchesControl.h"
#include "platform/scene/SceneObject.h"

using platform::SceneObject;
using platform::Vector3;

namespace {
SceneObject* LastChild(SceneObject& o) {
    platform::Transform& t = o.transform();
    return t.childCount() > 0 ? &t.GetChild(t.childCount() - 1).sceneObject() : nullptr;
}
} // namespace

void TrenchManager::Start() {
    BuildList();
}

void TrenchManager::BuildList() {
    Trenches.clear();
    platform::Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (auto* trench = t.GetChild(i).sceneObject().GetComponent<TrenchesControl>())
            Trenches.emplace_back(trench);
}

// Builds the list itself if a tap comes before Start. Comparisons are strict, so on equal
// distances the earlier trench wins, and a trench wins over the tower.
void TrenchManager::ChooseTrench(Vector3 ObjPose) {
    if (Trenches.empty()) BuildList();
    if (Trenches.empty()) return;
    TrenchesControl* candidate = Trenches.front().Get();
    float best = Vector3::Distance(candidate->transform().position(), ObjPose);
    for (const auto& trench : Trenches) {
        if (!trench) continue;
        float d = Vector3::Distance(trench->transform().position(), ObjPose);
        if (d < best) {
            best = d;
            candidate = trench.Get();
        }
    }
    if (currentTower && Vector3::Distance(currentTower->transform().position(), ObjPose) < best)
        SetTower(currentTower.Get());
    else
        SetTargetTrenchPlayer(candidate);
}

void TrenchManager::SetTargetTrenchPlayer(TrenchesControl* trench) {
    if (!trench) return;
    // All trenches get the chosen one as their target area, but only the chosen one shows its
    // flag.
    for (const auto& t : Trenches)
        if (t) t->SetTargetTrench(t.Get() == trench, &trench->sceneObject());
    if (currentTower) {
        if (SceneObject* flag = LastChild(*currentTower)) flag->SetActive(false);
        if (towerBh) towerBh->activeFlag = false;
    }
}

void TrenchManager::SetTower(SceneObject* tower) {
    if (!tower) return;
    for (const auto& t : Trenches) {
        if (t) t->SetTargetTrench(false, tower);
        if (SceneObject* flag = LastChild(*tower)) flag->SetActive(true);
        currentTower = tower;
    }
    // towerBh is the component stored by GetTower; it is not looked up from the argument.
    if (towerBh) towerBh->activeFlag = true;
}

// Despite its name this stores the tower and returns nothing. Null clears both references.
void TrenchManager::GetTower(SceneObject* tower) {
    currentTower = tower;
    towerBh = tower ? tower->GetComponent<TowerBehaviour>() : nullptr;
}

void TrenchManager::TakeTrench(TrenchesControl* trench) {
    if (trench && trench->flagAnimator) trench->flagAnimator->SetTrigger("Take");
}

void TrenchManager::TakeTower(platform::AnimController* flag) {
    if (flag) flag->SetTrigger("Take");
}

// A trench that is not listed gives 0, the same as the first one.
int TrenchManager::GetTrenchIndex(const TrenchesControl* trench) const {
    int found = 0;
    for (size_t i = 0; i < Trenches.size(); ++i)
        if (Trenches[i].Get() == trench) found = static_cast<int>(i);
    return found;
}
