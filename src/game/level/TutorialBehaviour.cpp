/*
 * Leads the player through the tutorial's numbered steps, showing one hint at a time. Game code
 * reports an event by asking for its step, and the request counts only if that step is the current
 * one, so callers may report freely. The drag step turns on a line between two gates, and while it
 * is active each update redraws it and moves the hand along the way to drag. A late pass then
 * hides whatever must not be seen over panels or after the end. Separate routines can instead keep
 * the hand on a scene object or an interface element.
 */
#include "game/level/TutorialBehaviour.h"
#include "game/battlefield/TileManager.h"
#include "game/level/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"
#include "platform/anim/AnimController.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "shared/helpers/SceneObjectExtensions.h"
#include <algorithm>
#include <cmath>

using platform::Ref;
using platform::SceneObject;
using platform::Vector3;

namespace {
using Keldo::Helpers::Show;
} // namespace

void TutorialBehaviour::Start() {
    gameUI = scene().FindObjectOfType<InGameUI>();
    tileManager = scene().FindObjectOfType<TileManager>();
    multipliers.clear();
    // A true result switches the tutorial on here, so read the flag as "tutorial still due".
    Tutorial = SaveLoadManager::IsTutorialShowed();
    trenchSets = SaveLoadManager::IsTrenchTutorialShowed();
    if (Tutorial) {
        // Resumes at the stored step; without a running tutorial currentState is left alone.
        currentState = SaveLoadManager::GetTutorialState();
        Show(TutorialObjects[1], false);
    }
    if (lR) {
        // The line's own copy, so scrolling it moves no other renderer's pattern.
        linematerial = lR->material();
    }
}

void TutorialBehaviour::AddToStateHash(platform::StateHasher& hash) const {
    hash.Add(Tutorial);
    hash.Add(currentState);
    hash.Add(static_cast<int>(multipliers.size()));
    hash.Add(activeLine);
}

void TutorialBehaviour::Update() {
    // SetPoses() reads target without a check of its own, so the test here is its precondition.
    // The hand below needs only the active flag and is guided even without a line renderer.
    if (activeLine && target && lR) {
        SetPoses();
        lR->SetPositionCount(2);
        lR->SetPosition(0, startPose);
        lR->SetPosition(1, endPose);
    }
    if (activeLine) GuideHand();
}

bool TutorialBehaviour::HintsQuiet() const {
    if (!gameUI) return false;
    // Tests the panel alone, not InGameUI::Paused(), so hints also stay hidden while the panel
    // lingers after a resume.
    bool paused = gameUI->pausePanel && gameUI->pausePanel->activeSelf();
    return paused || gameUI->levelFinished || gameUI->isLoading;
}

// After every update of the frame, so that whatever a step showed this frame obeys it before the draw:
// one hint at a time, none once the tutorial is over, none over a result panel, the pause panel or the
// scene transition.
void TutorialBehaviour::LateUpdate() {
    bool quiet = HintsQuiet();
    if (hintCanvas) {
        bool shown = Tutorial && !quiet;
        // The canvas is switched only when its state differs, so SetActive is not repeated every
        // frame.
        if (hintCanvas->activeSelf() != shown) hintCanvas->SetActive(shown);
    }
    if (tutorialTextHolder) {
        // The text's frame follows the text: a step hides it simply by setting an empty string.
        bool line = tutorialText && !tutorialText->text.empty();
        if (tutorialTextHolder->activeSelf() != line) tutorialTextHolder->SetActive(line);
    }
    // A finished level or a scene load ends the line for good, as nothing here turns it on again.
    // A pause is left out of this test, so a paused drag step carries on afterwards.
    if (gameUI && (gameUI->levelFinished || gameUI->isLoading)) {
        Show(TutorialArrow, false);
        if (activeLine) ActivateLine(false);
    }
}

// The drag step's hand is an interface element: its fingertip stands on the gate to pick up, and its
// pointer slides onto the tile every drop lands on, so it shows which gate goes where over whatever lies
// in front on the screen. The hand's own node is turned and stretched along that way; the shape under the
// pointer is turned and shrunk back, so it stays upright and of its size.
void TutorialBehaviour::GuideHand() {
    if (!TutorialArrow || !player || !target) return;
    platform::Camera* cam = platform::Camera::main();
    auto* canvas = TutorialArrow->GetComponentInParent<platform::Canvas>();
    if (!cam || !canvas) return;
    // Without a tile manager the second gate's own place is the drop point, which makes the first
    // gate the one to drag.
    Vector3 drop = tileManager ? tileManager->TilePosition(kDropTile) : target->transform().position();
    Vector3 a = player->transform().position(), b = target->transform().position();
    auto ground = [](Vector3 p, Vector3 q) { return std::hypot(p.x - q.x, p.z - q.z); };
    // The gate farther from the drop tile, measured on the ground without height, is the one to
    // pick up; on a tie it is the first. With distances 4 and 0 the hand starts at the gate 4
    // away.
    Vector3 from = ground(a, drop) >= ground(b, drop) ? a : b;
    // The floor keeps the divisions below from dividing by zero.
    const float f = std::max(canvas->scaleFactor(), 1e-4f);
    // Turns a world point into canvas units counted from the screen's centre. On a screen 1920
    // wide with scale factor 2, pixel 1200 becomes (1200 - 960) / 2 = 120.
    auto onCanvas = [&](Vector3 world) {
        Vector3 p = cam->WorldToScreenPoint(world + Vector3{0, kHandHeight, 0});
        return platform::Vector2{(p.x - static_cast<float>(platform::Screen::width()) / 2) / f,
                                 (p.y - static_cast<float>(platform::Screen::height()) / 2) / f};
    };
    platform::Vector2 start = onCanvas(from), way = onCanvas(drop) - start;
    // At least 1, so that stretch stays above zero and 1 / stretch below stays finite even when
    // start and drop coincide.
    float length = std::max(way.Magnitude(), 1.0f);
    float angle = std::atan2(way.y, way.x) * platform::Mathf::Rad2Deg;
    float stretch = length / kHandSlide;
    platform::Transform& hand = TutorialArrow->transform();
    hand.SetLocalPosition({start.x, start.y, 0});
    hand.SetLocalRotation(platform::Quaternion::Euler(0, 0, angle));
    // The stretch is the same in x and y on purpose: unequal factors would skew the counter-turned
    // shape. A way twice kHandSlide long gives a stretch of 2, and the shape is then scaled by
    // 0.5.
    hand.SetLocalScale({stretch, stretch, 1});
    if (hand.childCount() > 0 && hand.GetChild(0).childCount() > 0) {
        platform::Transform& shape = hand.GetChild(0).GetChild(0);
        shape.SetLocalRotation(platform::Quaternion::Euler(0, 0, -angle));
        shape.SetLocalScale({1 / stretch, 1 / stretch, 1});
    }
}

// Performs one step. Cases that break move on to the next step, while those that return leave
// currentState as it is. Once the tutorial is over, a call only hides the hand.
void TutorialBehaviour::TutorialState(int State) {
    if (!Tutorial) {
        Show(TutorialArrow, false);
        return;
    }
    if (State != currentState) return;
    switch (State) {
    case 0:
        Show(TutorialObjects[0], true);
        if (tutorialText) tutorialText->text = "";
        break;
    case 1:
        Show(TutorialArrow, false);
        Show(TutorialObjects[0], true);
        break;
    case 2:
        // Returning leaves the step at 2, so the purchase of the next gate can ask for it again.
        if (multipliers.size() < 2) return; // the line needs both gates
        // Both ends are set before the line is activated, because Update() and GuideHand() work
        // from them.
        player = multipliers[0];
        target = multipliers[1];
        ActivateLine(true);
        Show(TutorialObjects[0], false);
        Show(TutorialArrow, true);
        if (TutorialArrow && TutorialArrow->transform().childCount() > 0)
            if (auto* a = TutorialArrow->transform()
                              .GetChild(0)
                              .sceneObject()
                              .GetComponent<platform::AnimController>())
                a->SetTrigger("Drag");
        if (tutorialText) tutorialText->text = kDragText;
        break;
    case 3:
        // The drag step's line goes with its step: one hint at a time.
        if (tutorialText) tutorialText->text = "";
        Show(TutorialObjects[2], true);
        ActivateLine(false);
        Show(TutorialObjects[1], true);
        Show(TutorialArrow, false);
        break;
    case 4:
        if (tutorialText) tutorialText->text = "";
        Show(TutorialObjects[2], false);
        ActivateLine(false);
        Show(TutorialObjects[1], true);
        Show(TutorialArrow, false);
        // Completion is stored as well as cleared in memory, since Start() reads the stored flag
        // to decide whether the tutorial runs.
        SaveLoadManager::SetTutorialShowed();
        Tutorial = false;
        return; // the last step stays 4
    default:
        return;
    }
    currentState += 1;
}

// The flag drives Update() and is set even without a renderer, since the guiding hand depends on
// it too.
void TutorialBehaviour::ActivateLine(bool Activate) {
    activeLine = Activate;
    if (lR) lR->SetEnabled(Activate);
}

void TutorialBehaviour::SetPoses() {
    // A missing first gate keeps the line's last start point. Both ends are put at height 0.1,
    // whatever the height of the gates.
    Vector3 a = player ? player->transform().position() : startPose;
    Vector3 b = target->transform().position();
    startPose = {a.x, 0.1f, a.z};
    endPose = {b.x, 0.1f, b.z};
    if (linematerial) {
        // Pattern repeats follow the length, so the pattern is not stretched as the gates move: 6
        // apart gives 5 repeats. The offset shifts by 0.02 per call, which makes the line flow.
        linematerial->mainTextureScale = {Vector3::Distance(startPose, endPose) - 1, 1};
        linematerial->mainTextureOffset.x -= 0.02f;
    }
}

// Puts the hand over a world object as the main camera sees it, passing through screen coordinates
// into the interface camera's space. Without an interface camera the hand goes to the object's
// world position.
void TutorialBehaviour::PlaceHandOver(SceneObject& pos) {
    if (!TutorialArrow) return;
    platform::Camera* cam = platform::Camera::main();
    platform::Camera* ui = gameUI && gameUI->UICam ? gameUI->UICam.Get() : nullptr;
    if (!cam) return;
    Vector3 screen = cam->WorldToScreenPoint(pos.transform().position());
    if (!ui) {
        TutorialArrow->transform().SetPosition(pos.transform().position());
        return;
    }
    // ScreenToWorldPoint takes z as the depth from the camera; the main camera's depth would be
    // wrong here, so the distance from the interface camera to the interface replaces it.
    screen.z = Vector3::Distance(gameUI->transform().position(), ui->transform().position());
    TutorialArrow->transform().SetPosition(ui->ScreenToWorldPoint(screen));
}

void TutorialBehaviour::SetArrowPoses(SceneObject* pos) {
    CurrentClickAbleObject = pos;
    if (!pos) return;
    // Placed once right away, then followed each frame. The earlier routine is stopped first, or
    // two would pull the hand to different targets.
    PlaceHandOver(*pos);
    StopRoutine(followRoutine);
    followRoutine = StartRoutine(FollowGObject(pos));
}

platform::Routine TutorialBehaviour::FollowGObject(Ref<SceneObject> pos) {
    // The Ref turns false when the object is gone, which ends the routine.
    while (pos) {
        PlaceHandOver(*pos);
        co_await platform::WaitForNextFrame{};
    }
}

void TutorialBehaviour::SetArrowPoseUI(platform::RectLayout* UIObject) {
    // A null element clears the target and stops the earlier follow; the new routine then ends at
    // its first check.
    CurrentClickAbleObject = UIObject ? &UIObject->sceneObject() : nullptr;
    StopRoutine(followRoutine);
    followRoutine = StartRoutine(FollowUIObject(UIObject));
}

platform::Routine TutorialBehaviour::FollowUIObject(Ref<platform::RectLayout> UIObject) {
    while (UIObject) {
        // The element's position is copied directly, with no camera conversion as in
        // PlaceHandOver().
        if (TutorialArrow) TutorialArrow->transform().SetPosition(UIObject->transform().position());
        co_await platform::WaitForNextFrame{};
    }
}

void TutorialBehaviour::ActivateTutorialHand(bool control) {
    Show(TutorialArrow, control);
}
