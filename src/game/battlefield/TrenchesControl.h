#pragma once
#include "platform/anim/AnimController.h"
#include "platform/render/Material.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/StateHasher.h"
#include "platform/ui/Slider.h"
#include <vector>

class SoldierMovement;
class InGameUI;
class AIControl;
class TrenchManager;
class TrenchesAnimatorController;

// A trench across the lane (tag "Trenches", a trigger box; its last child is its target flag). It lists
// the soldiers that dived in, knows which side dived in last, takes the up, down and pass orders, and
// while the player holds it sends its soldiers towards the target every 0.1 s.
class TrenchesControl : public platform::Behaviour {
public:
    // Authored.
    platform::Ref<platform::SceneObject> trenchesCanvas;
    std::vector<platform::Ref<platform::AnimController>> ButtonAnimators; // up, down, pass toggle
    std::vector<platform::MaterialRef> ButtonMats;                        // pass toggle off, on
    platform::Ref<platform::Slider> FlagSlider;

    bool trenchesOwnerPlayer = false;
    platform::Ref<InGameUI> gameUI;
    platform::Ref<AIControl> AI;
    platform::Ref<TrenchesControl> currentTrenche;
    platform::Ref<TrenchesAnimatorController> trenches_Animator_Controller;
    platform::Ref<TrenchManager> trench_Manager;
    std::vector<platform::Ref<SoldierMovement>> soldiers;
    bool pass = false;
    platform::Ref<platform::SceneObject> Flag;
    platform::Ref<platform::AnimController> flagAnimator;
    platform::RoutineHandle ClickRoutine;
    platform::Ref<platform::SceneObject> targetArea;
    bool activateTrench = false;

    void Start() override;
    void AddToStateHash(platform::StateHasher& hash) const override;

    void UpButtonEvent();
    void DownButtonEvent();
    void PassButtonEvent();
    void AddSoldier(SoldierMovement* Soldier);
    void RemoveSoldier(SoldierMovement* Soldier);
    void SetTrenchesOwned(bool Owner) { trenchesOwnerPlayer = Owner; }
    void RemoveSoldiers() { soldiers.clear(); }
    int GetSoldierCount() const { return static_cast<int>(soldiers.size()); }
    void ClickTrench() {}
    void MouseUpEvent();
    void EnumeratorStartController(platform::Routine routine);
    void SetTargetTrench(bool value, platform::SceneObject* area);
    void UpdateTrench();

    platform::Routine SliderLoad();

private:
    void Release(int direction, int button);
    platform::Routine UpdateLoop();
    platform::RoutineHandle loop_;
};
