/*
 * Runs one merge gate, from the draw of its kind to its growth by merging. Start picks the kind,
 * finds the collaborators and records the single gate's size, on which UpgradeDoor later relies.
 * CheckTile and ChecktDoubleTile hand the gate's id and object to TileManager, which decides and
 * calls back into UpgradeDoor, DestrorDoor or SetFromOldPose. The id is built from kind and level
 * and is what the manager compares for a merge, so it has to change together with the level.
 */
#include "game/battlefield/MultiplierController.h"
#include "game/battlefield/DragObject.h"
#include "game/battlefield/TileManager.h"
#include "game/level/TutorialBehaviour.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"
#include <algorithm>
#include <cmath>

using platform::Ref;
using platform::SceneObject;

std::string MultiplierController::IdOf(DoorType type, int level) {
    return (type == DoorType::Plus ? "Plus" : "Power") + std::to_string(level);
}

int MultiplierController::ValueOf(int startValue, int level) {
    // A start value of 2 gives 2, 4 and 8 at levels 1, 2 and 3.
    return static_cast<int>(std::pow(static_cast<float>(startValue), static_cast<float>(level)));
}

void MultiplierController::AddToStateHash(platform::StateHasher& hash) const {
    hash.Add(type);
    hash.Add(doorLevel);
    hash.Add(doorCurrentValue);
    hash.Add(oldIndex);
    hash.Add(static_cast<int>(soldiers.size()));
}

void MultiplierController::Start() {
    tutorialBh = scene().FindObjectOfType<TutorialBehaviour>();
    dragObj = GetComponent<DragObject>();
    bool tutorial = tutorialBh && tutorialBh->Tutorial;
    // The number is drawn in the tutorial too, although the gate then becomes a Plus gate whatever
    // comes out. The kind set here replaces the authored one.
    int draw = platform::Random::Current().Range(0, 2);
    type = tutorial || draw == 0 ? DoorType::Plus : DoorType::Power;
    doorId = IdOf(type, doorLevel);
    // Stage() depends on the type, so this has to follow the draw.
    if (SceneObject* stage = Stage()) {
        if (auto* group = stage->transform().parent()) group->sceneObject().SetActive(true);
        if (stage->transform().childCount() > kSingleModel)
            stage->transform().GetChild(kSingleModel).sceneObject().SetActive(true);
    }
    soldiers.clear();
    tileManager = scene().FindObjectOfType<TileManager>();
    multiplierAnim = GetComponent<platform::AnimController>();
    // Taken while the gate is still single: UpgradeDoor doubles this stored width and not the
    // current one, so a level 4 gate is no wider than a level 2 gate.
    if (auto* box = GetComponent<platform::BoxCollider>()) singleSize_ = box->size();
    // Until its first drag a gate's way back is the spot it was bought at, where it holds no tile.
    oldPose = transform().position();
    SetDoorValue();
}

SceneObject* MultiplierController::Stage() const {
    return type == DoorType::Plus ? countDoorStageP.Get() : powerDoorStageP.Get();
}

void MultiplierController::ShowModel(bool wide) {
    SceneObject* stage = Stage();
    if (!stage || stage->transform().childCount() <= kDoubleModel) return;
    stage->transform().GetChild(kSingleModel).sceneObject().SetActive(!wide);
    stage->transform().GetChild(kDoubleModel).sceneObject().SetActive(wide);
}

void MultiplierController::SetDoorValue() {
    doorCurrentValue = ValueOf(doorStartValue, doorLevel);
    if (doorText) doorText->text = "+" + std::to_string(doorCurrentValue);
}

void MultiplierController::GiveEffect(SceneObject& go) {
    for (const Ref<SceneObject>& s : soldiers)
        if (s.Get() == &go) return;
    // Remembered before the soldier component is looked up, so an object without one triggers the
    // animation once and is ignored afterwards.
    soldiers.emplace_back(go);
    if (multiplierAnim) multiplierAnim->SetTrigger("Use");
    auto* soldier = go.GetComponent<SoldierBehaviour>();
    if (!soldier) return;
    if (type == DoorType::Power)
        soldier->UpgradeSoldier(doorCurrentValue);
    else
        soldier->AddSoldier(doorCurrentValue);
}

void MultiplierController::UpgradeDoor(int tileIndex) {
    doorLevel += 1;
    doorId = IdOf(type, doorLevel);
    int index = tileIndex;
    if (doorLevel >= 2) {
        ShowModel(true);
        // Twice as wide as the single gate, over both tiles.
        if (auto* box = GetComponent<platform::BoxCollider>())
            box->SetSize({2 * singleSize_.x, singleSize_.y, singleSize_.z});
        platform::Transform& t = transform();
        // A provisional shift to the pair's centre; if the search below finds a pair, it snaps the
        // gate there instead.
        t.SetPosition(t.position() + platform::Vector3{-TileManager::kPairOffset, 0, 0});
        if (tileManager) {
            // The gate's own tiles are freed first so that the search can choose them again. On
            // reaching level 2 it held one tile, above that a pair.
            if (doorLevel == 2)
                tileManager->ClearTile(tileIndex);
            else
                tileManager->ClearDoubleTile(tileIndex);
            int found = tileManager->FindNearestEmptyDoubleTile(doorId, tileIndex, &sceneObject());
            if (found != -1) index = found;
        }
    }
    if (multiplierAnim) multiplierAnim->SetTrigger("Merge");
    if (mergeParticle)
        mergeParticle.Instantiate(scene(), transform().position() + platform::Vector3{0, 0.1f, 0},
                                  mergeParticle.rotation());
    SetDoorValue();
    // After a successful search this repeats the right tile's record; without a pair it is what
    // puts the gate back on the grid, on the given tile alone.
    if (tileManager) tileManager->UpdateTile(doorId, index, &sceneObject());
    oldPose = transform().position();
    oldIndex = index;
    if (dragObj) dragObj->tileIndex = index;
}

void MultiplierController::DestrorDoor() {
    scene().Destroy(sceneObject());
}

// Moves the gate only; TileManager::Bounce, which calls this, restores the tile records.
void MultiplierController::SetFromOldPose() {
    transform().SetPosition(oldPose);
    if (dragObj) dragObj->SetOldIndexManual(oldIndex);
}

void MultiplierController::CheckTile(int index) {
    if (tileManager) tileManager->CheckTile(doorId, index, &sceneObject());
}

void MultiplierController::ChecktDoubleTile(int index) {
    if (tileManager) tileManager->CheckDoubleTile(doorId, index, &sceneObject());
}

void MultiplierController::ClearOldTile(int index) {
    if (tileManager) tileManager->ClearTile(index);
}

void MultiplierController::ClearOldDoubleTile(int index) {
    if (tileManager) tileManager->ClearDoubleTile(index);
}
