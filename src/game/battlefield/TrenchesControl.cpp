/*
 * Keeps the list of soldiers in a trench and sends them out on orders. The up and down buttons,
 * the pass toggle and the timed loop all end in Release, which gives each listed soldier a
 * direction, makes it leave and empties the list. SetTargetTrench stores the target that the loop
 * steers by, and the loop acts while trenchesOwnerPlayer is set. The hold slider is separate and
 * shares the ClickRoutine handle between its start and its release.
 */
#include "game/battlefield/TrenchesControl.h"
#include "game/battlefield/HoldSlider.h"
#include "game/battlefield/TrenchManager.h"
#include "game/battlefield/TrenchesAnimatorController.h"
#include "game/level/InGameUI.h"
#include "game/soldiers/SoldierMovement.h"
#include "game/spawning/AIControl.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include <algorithm>

using platform::Ref;

void TrenchesControl::Start() {
    soldiers.clear();
    if (trenchesCanvas) trenchesCanvas->SetActive(false);
    activateTrench = false;
    AI = scene().FindObjectOfType<AIControl>();
    gameUI = scene().FindObjectOfType<InGameUI>();
    currentTrenche = this;
    trenches_Animator_Controller = GetComponent<TrenchesAnimatorController>();
    trench_Manager = sceneObject().GetComponentInParent<TrenchManager>();
    platform::Transform& t = transform();
    // The flag is found by position, so a child added after it would be taken for the flag.
    // Without children Flag and flagAnimator are not set here, and SetTargetTrench checks both.
    if (t.childCount() > 0) {
        Flag = t.GetChild(t.childCount() - 1).sceneObject();
        flagAnimator = Flag->GetComponent<platform::AnimController>();
    }
    loop_ = StartRoutine(UpdateLoop());
}

platform::Routine TrenchesControl::UpdateLoop() {
    // One step every 0.1 s of scaled time, for the whole battle.
    while (true) {
        co_await platform::WaitForSeconds{0.1f};
        if (trenchesOwnerPlayer) UpdateTrench();
    }
}

void TrenchesControl::AddToStateHash(platform::StateHasher& hash) const {
    hash.Add(static_cast<int>(soldiers.size()));
    for (const auto& s : soldiers)
        hash.Add(s);
    hash.Add(trenchesOwnerPlayer);
    hash.Add(pass);
    hash.Add(targetArea);
    hash.Add(activateTrench);
}

// Compares positions along z: a target at 12 seen from a trench at 5 sends the soldiers up, one at
// 2 sends them down. At equal z no order is given.
void TrenchesControl::UpdateTrench() {
    if (!targetArea) return;
    float target = targetArea->transform().position().z;
    float here = transform().position().z;
    if (target > here)
        UpButtonEvent();
    else if (target < here)
        DownButtonEvent();
}

void TrenchesControl::Release(int direction, int button) {
    // The walk tolerates a soldier whose climb removes it from the list (its pass check) meanwhile.
    std::vector<Ref<SoldierMovement>> listed = soldiers;
    for (const Ref<SoldierMovement>& s : listed) {
        if (!s) continue;
        s->SetDirection(direction);
        s->OutTrenches();
    }
    if (static_cast<size_t>(button) < ButtonAnimators.size() && ButtonAnimators[button]) {
        if (trenches_Animator_Controller)
            trenches_Animator_Controller->AnimTrigger("Pressed", ButtonAnimators[button].Get());
        else
            ButtonAnimators[button]->SetTrigger("Pressed");
    }
    // Cleared after the walk, so soldiers that did not remove themselves while leaving are dropped
    // too.
    soldiers.clear();
}

void TrenchesControl::UpButtonEvent() {
    Release(1, 0);
}

void TrenchesControl::DownButtonEvent() {
    Release(-1, 1);
}

void TrenchesControl::PassButtonEvent() {
    pass = !pass;
    if (ButtonAnimators.size() > 2 && ButtonAnimators[2]) {
        platform::AnimController* toggle = ButtonAnimators[2].Get();
        toggle->SetBool("Toggle", pass);
        platform::Transform& t = toggle->transform();
        if (t.childCount() > 0 && ButtonMats.size() > 1)
            if (auto* mesh = t.GetChild(0).sceneObject().GetComponent<platform::Renderer>())
                mesh->SetSharedMaterial(ButtonMats[pass ? 1 : 0]);
    }
    // Switching pass on also sends out the soldiers already waiting; switching it off moves
    // nobody.
    if (pass) UpButtonEvent();
}

void TrenchesControl::AddSoldier(SoldierMovement* Soldier) {
    soldiers.emplace_back(Soldier);
}

// Takes out the first match and ignores a soldier that is not listed, so a call after Release has
// emptied the list does no harm.
void TrenchesControl::RemoveSoldier(SoldierMovement* Soldier) {
    auto it = std::find_if(soldiers.begin(), soldiers.end(),
                           [Soldier](const Ref<SoldierMovement>& s) { return s.Get() == Soldier; });
    if (it != soldiers.end()) soldiers.erase(it);
}

void TrenchesControl::MouseUpEvent() {
    HoldSlider::Release(*this, ClickRoutine, trenchesCanvas);
}

void TrenchesControl::EnumeratorStartController(platform::Routine routine) {
    HoldSlider::Start(*this, ClickRoutine, std::move(routine));
}

platform::Routine TrenchesControl::SliderLoad() {
    return HoldSlider::Fill(trenchesCanvas, FlagSlider);
}

void TrenchesControl::SetTargetTrench(bool value, platform::SceneObject* area) {
    // The area is stored whatever value says. A null area is what stops the timed orders, because
    // UpdateTrench returns without one.
    targetArea = area;
    if (flagAnimator) {
        flagAnimator->Rebind();
        flagAnimator->Update(0);
    }
    if (Flag) Flag->SetActive(value);
    activateTrench = value;
}
