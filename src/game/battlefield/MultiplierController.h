#pragma once
#include "platform/anim/AnimController.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/StateHasher.h"
#include "platform/scene/Template.h"
#include "platform/ui/TextLabel.h"
#include <string>
#include <vector>

class TileManager;
class TutorialBehaviour;
class DragObject;

// A merge gate on the tile grid (tag "Multiplier" at rest). Every player's lane soldier that walks through
// it gets its effect once: a Plus gate adds soldiers beside it, a Power gate adds experience. Its value is
// its start value to the power of its level; two gates of the same type and level merge into the next level.
class MultiplierController : public platform::Behaviour {
public:
    enum class DoorType { Plus = 0, Power = 1 };

    // Authored.
    platform::Ref<platform::TextLabel> doorText;
    platform::Template mergeParticle;
    DoorType type = DoorType::Plus;
    int doorStartValue = 2;
    // The stages of the two kinds: their children kSingleModel and kDoubleModel are the gate's looks.
    platform::Ref<platform::SceneObject> countDoorStageP;
    platform::Ref<platform::SceneObject> powerDoorStageP;
    static constexpr int kSingleModel = 0, kDoubleModel = 1;

    std::vector<platform::Ref<platform::SceneObject>> soldiers;
    platform::Ref<TileManager> tileManager;
    platform::Ref<TutorialBehaviour> tutorialBh;
    platform::Ref<DragObject> dragObj;
    platform::Ref<platform::AnimController> multiplierAnim;
    std::string doorId;
    int doorLevel = 1; // authored first value
    int doorCurrentValue = 0;
    // The tile the gate held when its drag began; -1 while it has never held one.
    int oldIndex = -1;
    platform::Vector3 oldPose;

    void Start() override;
    void AddToStateHash(platform::StateHasher& hash) const override;

    void GiveEffect(platform::SceneObject& go);
    void UpgradeDoor(int tileIndex);
    void DestrorDoor();
    void SetFromOldPose();
    void SetDoorValue();
    void CheckTile(int index);
    void ChecktDoubleTile(int index);
    int GetOldIndex() const { return oldIndex; }
    int GetDoorLevel() const { return doorLevel; }
    void SetOldPose(platform::Vector3 pose, int tileIndex) {
        oldPose = pose;
        oldIndex = tileIndex;
    }
    void ClearOldTile(int index);
    void ClearOldDoubleTile(int index);

    // "Plus" or "Power" followed by the level.
    static std::string IdOf(DoorType type, int level);
    // The start value to the power of the level, in single precision and truncated.
    static int ValueOf(int startValue, int level);

private:
    platform::SceneObject* Stage() const;
    void ShowModel(bool wide);
    platform::Vector3 singleSize_{1, 1, 1};
};
