/*
 * Declares the movement state of one soldier and the calls that change it. Other objects drive it
 * through the public methods, while the frame and trigger callbacks and the private steps and
 * coroutines do the work inside. The fields are public as well, so the flags can change between
 * two frames.
 */
#pragma once
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Vector3.h"
#include "platform/physics/TriggerListener.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/StateHasher.h"

class SoldierAnimatorController;
class SoldierType;
class SoldierBehaviour;
class TrenchesControl;

// Moves one soldier over the lane and turns it: the first walk out to its lane position, the march along z,
// trench dives and jumps, bridge steering, river slow-down, and turning towards targets.
class SoldierMovement : public platform::Behaviour, public platform::TriggerListener {
public:
    // Matches BaseSpeed for all kinds but 7 and 8, which give 1.0 and 2.0, so those two need a
    // value assigned before this holds their dry-ground pace.
    float speed = 1.5f;
    int direction = 1; // authored: 1 for the player's soldiers, -1 for the enemy's
    platform::AnimationCurve jumpCurve;
    bool towerSoldier = false;
    bool manuelPlayer = false;
    int soldierIndex = 0;
    platform::Ref<SoldierAnimatorController> animController;
    platform::Ref<SoldierMovement> soldier;
    platform::Ref<SoldierType> _soldierType;
    platform::Ref<SoldierBehaviour> soldier_Behaviour;
    platform::Ref<TrenchesControl> currentTrenches;
    platform::Ref<platform::SceneObject> stickman;
    platform::Ref<platform::SceneObject> mechanizedBody;
    platform::Ref<platform::SceneObject> mechanizedAim;
    // Keeps the started coroutine reachable so it can be stopped; overwriting the handle while it
    // runs loses that hold.
    platform::RoutineHandle trenchMovementRoutine;
    platform::Vector3 targetPosTrench;
    platform::Vector3 oldPose;
    platform::Vector3 firstDirection;
    platform::Vector3 mainDirection;
    float firstPoseX = 0;
    float TrenchMovementSpeed = 0;
    float startZValue = 0;
    bool move = false;
    bool firstMove = false;
    bool in_Trenches = false;
    bool create = false;
    bool player = false;
    bool AddedBuff = false;
    bool onAttack = false;
    bool bridgeMove = false;
    bool bridgeEnd = true;
    int bridgePassedCount = 0;

    void Start() override;
    void Update() override;
    // Const, so hashing can read the soldier's own fields but not change them.
    void AddToStateHash(platform::StateHasher& hash) const override;
    void OnTriggerEnter(platform::Collider& other) override;

    // Takes a start x and a direction that CreateGets2 has no parameters for.
    void CreateGets(bool player_enemy, float first_PoseX, platform::Vector3 dir, int index);
    void CreateGets2(bool player_enemy, int index);
    void GetComponents();
    void SetSide();
    void StartMovement();
    void StopMovement();
    void AttackEndMoveControl();
    // Records the flag and nothing more: halting and resuming are the separate calls StopMovement
    // and AttackEndMoveControl.
    void SetAttack(bool value) { onAttack = value; }
    void SetDirection(int value);
    void InTrenches();
    void OutTrenches();
    void JumpTrigger();
    void TrenchMovement(bool In_Out);
    void DelayedTrenchesNull();
    void AddRemoveTrenchBuff(bool Control);
    void DeadRemoveTrenches();
    void AttackDirection(int index, bool control, platform::Vector3 EnemyPose);
    void InRiver();
    void ExitRiver();
    void StartBridgeMovement();
    void BridgePassedTrigger();
    void SetSlowEffect(bool value);
    void SetSpeed(float value);

    void SetStickmanRot(platform::Vector3 TargetDirection, bool local);
    void SetMechanizedRot(platform::Vector3 TargetDirection);
    void SetMechanizedAim(platform::Vector3 TargetDirection, bool local);

    // The kind's march speed on dry ground.
    static float BaseSpeed(int index) { return index == 8 ? 2.0f : index == 7 ? 1.0f : 1.5f; }

private:
    // The steps are handed the frame time instead of reading a clock, so their caller decides how
    // much time passes.
    void FirstMoveStep(float dt);
    void MarchStep(float dt);
    void BridgeStep(float dt);
    void Face(platform::Vector3 v);
    void EndFirstMove();
    // A coroutine can resume on a later frame, so state read before a wait has to be read again
    // after it.
    platform::Routine TrenchMoveRoutine(bool Control);
    platform::Routine WaitAttackEnd();
    void LeaveOnward();
    void TurnAtHome();
};
