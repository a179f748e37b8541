#pragma once
#include "platform/core/Vector3.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/StateHasher.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextLabel.h"
#include <array>
#include <vector>

class InGameUI;
class TileManager;

// The first battle's guide in four steps: start the battle, buy two gates, drag one onto the other, fill
// the spawn bar. It shows hint objects, a text line, a pointer hand and a scrolling line from one gate to
// the other, moves on only when the expected action is reported, and is stored as done at its end.
class TutorialBehaviour : public platform::Behaviour {
public:
    // Authored.
    platform::Ref<platform::TextLabel> tutorialText;
    platform::Ref<platform::SceneObject> player;
    platform::Ref<platform::SceneObject> target;
    platform::Ref<platform::LineRenderer> lR;
    std::array<platform::Ref<platform::SceneObject>, 3> TutorialObjects;
    int currentState = 0;
    platform::Ref<platform::SceneObject> TutorialArrow;
    bool Tutorial = true;
    platform::Ref<platform::SceneObject> CurrentClickAbleObject;
    std::vector<platform::Ref<platform::SceneObject>> multipliers;
    platform::RoutineHandle followRoutine;
    platform::Vector3 startPose, endPose;
    platform::MaterialRef linematerial;
    platform::Ref<InGameUI> gameUI;
    bool trenchSets = false;
    bool activeLine = false;
    // Authored: the panel behind the instruction line (shown while the line has text) and the canvas of
    // the hints and the hand (hidden while the tutorial must keep quiet: paused, a result panel, a scene
    // transition).
    platform::Ref<platform::SceneObject> tutorialTextHolder;
    platform::Ref<platform::SceneObject> hintCanvas;
    platform::Ref<TileManager> tileManager;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void AddToStateHash(platform::StateHasher& hash) const override;

    void TutorialState(int State);
    void ActivateLine(bool Activate);
    void SetPoses();
    void SetArrowPoses(platform::SceneObject* pos);
    void SetArrowPoseUI(platform::RectLayout* UIObject);
    void ActivateTutorialHand(bool control);
    void SetLinePoint(platform::SceneObject* Target) { target = Target; }

    static constexpr const char* kDragText = "TAP & HOLD TO DRAG DOOR";
    // While the tutorial runs every dropped gate lands on this tile.
    static constexpr int kDropTile = 1;
    // How far the hand's pointer slides in its drag animation, in canvas units of its unstretched parent.
    static constexpr float kHandSlide = 100;
    // The height over a gate's foot that the hand's fingertip points at.
    static constexpr float kHandHeight = 0.6f;

    // Whether the hints must keep quiet now: the game paused, the battle over, or a scene on its way.
    bool HintsQuiet() const;

private:
    platform::Routine FollowGObject(platform::Ref<platform::SceneObject> pos);
    platform::Routine FollowUIObject(platform::Ref<platform::RectLayout> UIObject);
    void PlaceHandOver(platform::SceneObject& pos);
    void GuideHand();
};
