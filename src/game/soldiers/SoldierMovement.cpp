/*
 * Moves a soldier along its lane and turns its figure, vehicle body and gun. While move is set,
 * Update picks one step: the bridge first, then the opening walk to the lane at firstPoseX, then
 * the march along z. Trenches work outside Update: entering clears move, and a routine carries the
 * soldier in, lets it rest and asks for the climb, after which JumpTrigger starts the way out.
 * direction is the sign of travel along z, where 1 is onward for the player's side and -1 for the
 * other.
 */
#include "game/soldiers/SoldierMovement.h"
#include "game/GameLayers.h"
#include "game/battlefield/MultiplierController.h"
#include "game/battlefield/TrenchesControl.h"
#include "game/soldiers/SoldierAnimatorController.h"
#include "game/soldiers/SoldierAttackControl.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierHeadParticleController.h"
#include "game/soldiers/SoldierTree.h"
#include "game/soldiers/SoldierType.h"
#include "game/spawning/SpawnManager.h"
#include "platform/anim/AnimController.h"
#include "platform/anim/Tween.h"
#include "platform/core/Clock.h"
#include "platform/physics/Collider.h"
#include <cmath>

using platform::Quaternion;
using platform::Vector3;

namespace {
float FrameTime() {
    return platform::Clock::Current().deltaTime();
}
} // namespace

void SoldierMovement::Start() {
    // create means CreateGets or CreateGets2 has gathered the components already; doing it again
    // would reset the speed and turn the soldier away from its opening walk.
    if (!create) GetComponents();
}

// The figure and vehicle parts are looked up before SetDirection at the end, which turns them. A
// part missing from the tree leaves its reference empty, and the turning methods then do nothing.
void SoldierMovement::GetComponents() {
    animController = GetComponent<SoldierAnimatorController>();
    soldier = this;
    soldier_Behaviour = GetComponent<SoldierBehaviour>();
    _soldierType = GetComponent<SoldierType>();
    platform::Transform& root = transform();
    if (auto* figure = SoldierTree::Find(root, {{SoldierTree::kFigure}})) stickman = figure->sceneObject();
    if (soldier_Behaviour && soldier_Behaviour->Mechanized) {
        if (auto* vehicles = SoldierTree::Find(root, {{SoldierTree::kVehicles}}))
            mechanizedBody = vehicles->sceneObject();
        int body = SoldierTree::VehicleBodyOf(soldier_Behaviour->soldierIndex);
        if (auto* holder = SoldierTree::Find(root, {{SoldierTree::kVehicles, body, SoldierTree::kGunHolder}}))
            mechanizedAim = holder->sceneObject();
    }
    speed = BaseSpeed(soldier_Behaviour ? soldier_Behaviour->soldierIndex : soldierIndex);
    SetDirection(direction);
}

// Side and index are stored before GetComponents, which takes the facing from one and may need the
// other for the speed. The look along dir is set after it, because the SetDirection inside would
// override it.
void SoldierMovement::CreateGets(bool player_enemy, float first_PoseX, Vector3 dir, int index) {
    create = true;
    player = player_enemy;
    soldierIndex = index;
    GetComponents();
    firstPoseX = first_PoseX;
    firstDirection = dir;
    SetStickmanRot(dir, false);
    SetMechanizedRot(firstDirection);
    firstMove = true;
}

// Keeps the order of CreateGets but sets up no lane or opening walk; firstMove is left as it is.
void SoldierMovement::CreateGets2(bool player_enemy, int index) {
    create = true;
    player = player_enemy;
    soldierIndex = index;
    GetComponents();
}

void SoldierMovement::SetSide() {
    player = towerSoldier ? manuelPlayer : sceneObject().layer() != GameLayers::Enemy;
}

void SoldierMovement::StartMovement() {
    move = true;
    if (animController) animController->AnimBool("isRunning", true);
}

void SoldierMovement::StopMovement() {
    move = false;
    if (animController) animController->AnimBool("isRunning", false);
}

void SoldierMovement::AttackEndMoveControl() {
    // Either guard flag keeps the soldier at its post. In a trench the trench routine decides when
    // to leave.
    bool guard = towerSoldier || (soldier_Behaviour && soldier_Behaviour->towerSoldier);
    if (!in_Trenches && !guard) StartMovement();
}

// Facing is relative to the side: onward gives forward for both, so the player's side with 1 and
// the other side with -1 look forward, and a retreat gives back. A tower's soldier looks forward
// whatever the value. For the rest, a value other than 1 or -1 is stored without turning.
void SoldierMovement::SetDirection(int value) {
    direction = value;
    Vector3 facing;
    if (towerSoldier)
        facing = Vector3::forward();
    else if (value == 1)
        facing = player ? Vector3::forward() : Vector3::back();
    else if (value == -1)
        facing = !player ? Vector3::forward() : Vector3::back();
    else
        return;
    SetStickmanRot(facing, false);
    SetMechanizedRot(facing);
    mainDirection = facing;
}

// ---- Turning ----

void SoldierMovement::SetStickmanRot(Vector3 TargetDirection, bool local) {
    if (!stickman) return;
    platform::Transform& t = stickman->transform();
    // With local false the look is set relative to the parent, with true in world space.
    Quaternion look = Quaternion::LookRotation(TargetDirection);
    if (local)
        t.SetRotation(look);
    else
        t.SetLocalRotation(look);
    // Clearing the x angle keeps the figure upright when the target lies higher or lower.
    Vector3 e = t.eulerAngles();
    t.SetEulerAngles({0, e.y, e.z});
}

void SoldierMovement::SetMechanizedRot(Vector3 TargetDirection) {
    if (!mechanizedBody) return;
    // The y part is the soldier's own height, not the target's, so at height 0 the vehicle turns
    // level.
    Vector3 v{TargetDirection.x, transform().position().y, TargetDirection.z};
    platform::Tween::Rotate(mechanizedBody->transform(), Quaternion::LookRotation(v), 0.15f);
}

void SoldierMovement::SetMechanizedAim(Vector3 TargetDirection, bool local) {
    // The holder's parent is what turns, so a holder without one cannot aim.
    if (!mechanizedAim || !mechanizedAim->transform().parent()) return;
    Vector3 v{TargetDirection.x, transform().position().y, TargetDirection.z};
    platform::Tween::Rotate(*mechanizedAim->transform().parent(), Quaternion::LookRotation(v), 0.15f, local);
}

void SoldierMovement::Face(Vector3 v) {
    SetStickmanRot(v, false);
    SetMechanizedRot(v);
}

// control aims at EnemyPose; without it the soldier returns to the facing SetDirection stored. On
// the other side a foot soldier's vector is reversed to suit its parent-relative facing: at z 10
// with a target at z 0, p - EnemyPose normalizes to (0, 0, 1), the forward it marches with.
// Vehicles of both sides aim along the plain vector to the target.
void SoldierMovement::AttackDirection(int /*index*/, bool control, Vector3 EnemyPose) {
    Vector3 p = transform().position();
    bool vehicle = soldier_Behaviour && soldier_Behaviour->Mechanized;
    if (player) {
        if (vehicle)
            SetMechanizedAim(control ? (EnemyPose - p).Normalized() : mainDirection, false);
        else
            SetStickmanRot(control ? (EnemyPose - p).Normalized() : mainDirection, false);
    } else {
        if (vehicle) {
            if (control)
                SetMechanizedAim((EnemyPose - p).Normalized(), false);
            else
                SetMechanizedAim(-mainDirection, true);
        } else {
            SetStickmanRot(control ? (p - EnemyPose).Normalized() : mainDirection, false);
        }
    }
}

// ---- Per frame ----

void SoldierMovement::Update() {
    float dt = FrameTime();
    // A crossing goes before the other steps. Clearing move pauses it without ending it, so it
    // goes on later from the same place.
    if (bridgeMove) {
        if (move) BridgeStep(dt);
    } else if (move) {
        if (firstMove)
            FirstMoveStep(dt);
        else
            MarchStep(dt);
    }
}

void SoldierMovement::EndFirstMove() {
    Face(Vector3::forward());
    firstMove = false;
}

// Walks along firstDirection until x is within 0.3 of the lane, then snaps onto it so the march
// has the exact x. Reaching -6 or 6 ends the walk too, so a soldier that misses its lane goes no
// further out.
void SoldierMovement::FirstMoveStep(float dt) {
    platform::Transform& t = transform();
    Vector3 step = firstDirection * (speed * static_cast<float>(direction) * dt);
    // Going back must reverse z but still lead x to the lane. With firstDirection (1, 0, 1), speed
    // 1.5 and dt 0.02, direction -1 gives (-0.03, 0, -0.03), and this makes x 0.03 again.
    if (player && direction == -1) step.x = -step.x;
    Vector3 p = t.position() + step;
    if (std::fabs(p.x - firstPoseX) < 0.3f) {
        p.x = firstPoseX;
        t.SetPosition(p);
        EndFirstMove();
    } else if (p.x < -6) {
        p.x = -6;
        t.SetPosition(p);
        EndFirstMove();
    } else if (p.x > 6) {
        p.x = 6;
        t.SetPosition(p);
        EndFirstMove();
    } else {
        t.SetPosition(p);
    }
}

void SoldierMovement::MarchStep(float dt) {
    platform::Transform& t = transform();
    t.SetPosition(t.position() + Vector3{0, 0, speed * static_cast<float>(direction) * dt});
    // Checked after the move, so it judges the new position.
    TurnAtHome();
    int index = soldier_Behaviour ? soldier_Behaviour->soldierIndex : soldierIndex;
    if ((index == 7 || index == 9) && _soldierType) _soldierType->MechanizePaletteLoop();
}

void SoldierMovement::TurnAtHome() {
    // A soldier sent back with no trench behind to catch it turns at its own base instead of walking off
    // the lane.
    const int home = player ? -1 : 1;
    if (direction != home || !soldier_Behaviour || !soldier_Behaviour->soldierSpawner) return;
    const auto& bases = soldier_Behaviour->soldierSpawner->Bases;
    // Base 0 belongs to the player's side, base 1 to the other. With its base at z -20, a player's
    // soldier walking back turns to direction 1 on the first frame it stands at -20 or lower.
    const size_t b = player ? 0 : 1;
    if (b >= bases.size() || !bases[b]) return;
    const float baseZ = bases[b]->transform().position().z;
    const float z = transform().position().z;
    if (player ? z <= baseZ : z >= baseZ) SetDirection(-home);
}

// Leads the soldier to the strip from x -1 to 1, at full speed in x and half in z. From x 3 at
// speed 1.5, a player's soldier going onward reaches x 1 in about 1.33 s and gains 1 in z. The
// strip is tested before the step, so the frame that finds the soldier inside just turns it and
// ends the crossing.
void SoldierMovement::BridgeStep(float dt) {
    platform::Transform& t = transform();
    float s = speed, d = static_cast<float>(direction), x = t.position().x;
    Vector3 step, face;
    bool ends = x >= -1 && x <= 1;
    if (player && direction == 1) {
        if (x > 1)
            step = {-s, 0, 0.5f * s}, face = {-1, 0, 0.5f};
        else if (x < -1)
            step = {s, 0, 0.5f * s}, face = {1, 0, 0.5f};
        else
            face = {0, 0, 1};
    } else if (player) {
        if (x > 1)
            step = {s * d, 0, 0.5f * s * d}, face = {-1, 0, -0.5f};
        else if (x < -1)
            step = {-s * d, 0, 0.5f * s * d}, face = {1, 0, -0.5f};
        else
            face = {0, 0, -1};
    } else {
        // For direction -1 the faces are the reverse of the steps, in keeping with this side's
        // parent-relative facing.
        if (x > 1)
            step = {s * d, 0, 0.5f * s * d}, face = {1, 0, 0.5f};
        else if (x < -1)
            step = {-s * d, 0, 0.5f * s * d}, face = {-1, 0, 0.5f};
        else
            face = {0, 0, 1};
    }
    if (ends) {
        bridgeMove = false;
    } else {
        t.SetPosition(t.position() + step * dt);
    }
    Face(face);
}

void SoldierMovement::StartBridgeMovement() {
    // bridgeEnd is a latch: cleared here, it blocks another start until BridgePassedTrigger sets
    // it. The opening walk has to be over, since the crossing would cut into it.
    if (bridgeEnd && !firstMove) {
        bridgeMove = true;
        bridgeEnd = false;
        bridgePassedCount = 0;
    }
}

void SoldierMovement::BridgePassedTrigger() {
    Vector3 g = firstDirection;
    // On the way back z is turned around and x kept, matching the step FirstMoveStep will take.
    if (player && direction != 1) g.z = -g.z;
    // A lane within 1 of the middle lies in the strip the crossing leads to, so one trigger is
    // enough. An outer lane needs two, and the second switches firstMove on to walk the soldier
    // back out: with firstPoseX 4 it walks until x is above 3.7.
    if (std::fabs(firstPoseX) <= 1) {
        bridgeEnd = true;
        Face(g);
        return;
    }
    if (++bridgePassedCount >= 2) {
        bridgeEnd = true;
        firstMove = true;
        Face(g);
        bridgePassedCount = 0;
    }
}

void SoldierMovement::InRiver() {
    if (soldier_Behaviour && soldier_Behaviour->soldier_HeadParticle)
        soldier_Behaviour->soldier_HeadParticle->PlaySelectedParticle("WaterParticle");
    int index = soldier_Behaviour ? soldier_Behaviour->soldierIndex : soldierIndex;
    // This replaces the speed outright and lasts until something else sets it; ExitRiver goes back
    // to the base speed, not to the speed held before.
    speed = index == 8 ? 1.25f : index == 7 ? 0.25f : 0.75f;
}

void SoldierMovement::ExitRiver() {
    if (soldier_Behaviour && soldier_Behaviour->soldier_HeadParticle)
        soldier_Behaviour->soldier_HeadParticle->PlaySelectedParticle("WaterParticle");
    speed = BaseSpeed(soldier_Behaviour ? soldier_Behaviour->soldierIndex : soldierIndex);
}

void SoldierMovement::SetSlowEffect(bool value) {
    speed = value ? 0.75f : 1.5f;
}

void SoldierMovement::SetSpeed(float value) {
    int index = soldier_Behaviour ? soldier_Behaviour->soldierIndex : soldierIndex;
    // 0 has to stay 0, or the kind's offset would turn a stop into movement. A value of 1.5
    // becomes 1 for index 7 and 2 for index 8.
    if (value != 0 && index == 7) value -= 0.5f;
    if (value != 0 && index == 8) value += 0.5f;
    speed = value;
}

// ---- Triggers and trenches ----

void SoldierMovement::OnTriggerEnter(platform::Collider& other) {
    if (!isActiveAndEnabled() || !soldier_Behaviour) return;
    if (other.CompareTag("Trenches") && !soldier_Behaviour->Mechanized) {
        if (auto* trench = other.GetComponent<TrenchesControl>()) {
            // Stored before InTrenches, because the routine started there reads it on arrival.
            currentTrenches = trench;
            trench->SetTrenchesOwned(player);
            trench->AddSoldier(this);
            InTrenches();
        }
    } else if (other.CompareTag("Multiplier") && !soldier_Behaviour->childSoldier && player) {
        // Child soldiers are kept out, so a group gets the gate's effect through its parent and
        // not once more for each child.
        if (auto* gate = other.GetComponent<MultiplierController>()) gate->GiveEffect(sceneObject());
    }
}

void SoldierMovement::InTrenches() {
    in_Trenches = true;
    // Update's march would pull against the trench routine. This also clears isRunning, which is
    // set again below so that the figure runs on its way in.
    StopMovement();
    if (animController) {
        // A dive during a climb (a trench entered again on the way out) cuts the climb short: its clip
        // plays once and its end gives the only jump, so the dive starts over and the next order climbs anew.
        animController->AnimBool("Climb", false);
        animController->AnimBool("Down", true);
        animController->AnimBool("isRunning", true);
        if (animController->anim && animController->anim->IsInState("Climb"))
            animController->anim->Play("Dive");
    }
    TrenchMovement(true);
}

void SoldierMovement::TrenchMovement(bool In_Out) {
    // The way in leads 3 units on and down to -1, the way out 2.5 on and up to 0. Entering at z 10
    // with direction 1, the soldier rests at z 13 and lands at z 15.5.
    Vector3 p = transform().position();
    if (In_Out) {
        targetPosTrench = {p.x, -1, p.z + 3.0f * static_cast<float>(direction)};
        TrenchMovementSpeed = 2;
    } else {
        oldPose = targetPosTrench;
        targetPosTrench = {p.x, 0, p.z + 2.5f * static_cast<float>(direction)};
        startZValue = p.z;
        if (jumpCurve.length() >= 3) {
            // The keys take this jump's heights: the present one, 1 above the landing, and the
            // landing. A curve with fewer than 3 keys keeps its own.
            jumpCurve.SetKeyValue(0, p.y);
            jumpCurve.SetKeyValue(1, targetPosTrench.y + 1);
            jumpCurve.SetKeyValue(2, targetPosTrench.y);
        }
        TrenchMovementSpeed = 4;
    }
    // Two routines must not drive the position at once. A jump that comes while the way in is
    // still running first puts the soldier on the rest point it was heading for.
    if (trenchMovementRoutine.IsRunning()) {
        StopRoutine(trenchMovementRoutine);
        if (!In_Out) transform().SetPosition(oldPose);
    }
    trenchMovementRoutine = StartRoutine(TrenchMoveRoutine(In_Out));
}

platform::Routine SoldierMovement::TrenchMoveRoutine(bool Control) {
    platform::Transform& t = transform();
    while (Vector3::Distance(t.position(), targetPosTrench) > 0.1f) {
        Vector3 p = t.position();
        Vector3 next = Vector3::MoveTowards(p, targetPosTrench, TrenchMovementSpeed * FrameTime());
        if (Control) {
            t.SetPosition(next);
            if (sceneObject().layer() == GameLayers::Player) SetStickmanRot(Vector3::forward(), false);
        } else {
            // u is the progress along z and picks the height on the curve: from 13 to 15.5, z
            // 14.25 gives 0.5. MoveTowards supplies just x and z here. A span of 0 counts as
            // finished, which avoids dividing by it.
            float span = targetPosTrench.z - startZValue;
            float u = span != 0 ? (p.z - startZValue) / span : 1.0f;
            u = u < 0 ? 0 : u > 1 ? 1 : u;
            t.SetPosition({next.x, jumpCurve.Evaluate(u), next.z});
        }
        co_await platform::WaitForNextFrame{};
    }
    // The loop stops within 0.1 of the target; this closes the gap.
    t.SetPosition(targetPosTrench);
    if (Control) {
        if (animController) {
            animController->AnimBool("Down", false);
            animController->AnimBool("isRunning", false);
        }
        // Cover begins on arrival, not at the edge, and ends on landing outside.
        AddRemoveTrenchBuff(true);
        // A trench set to pass lets the soldier go at once. This routine still runs into the rest
        // below unless the jump stops it first; its second LeaveOnward then leaves the direction
        // alone, as in_Trenches is clear.
        if (currentTrenches && currentTrenches->pass) {
            currentTrenches->RemoveSoldier(this);
            LeaveOnward();
        }
        co_await platform::WaitForSeconds{1.0f};
        if (onAttack)
            StartRoutine(WaitAttackEnd());
        else
            LeaveOnward();
    } else {
        if (animController) animController->AnimBool("Climb", false);
        AddRemoveTrenchBuff(false);
        // The soldier may be gone when the delay ends, so the call goes through a Ref that is
        // tested first.
        platform::Ref<SoldierMovement> self(this);
        CallDelayed(
            [self] {
                if (self) self->DelayedTrenchesNull();
            },
            0.25f);
        // A soldier still attacking stays where it landed. in_Trenches is clear by now, so
        // AttackEndMoveControl can set it walking later.
        bool engaged = soldier_Behaviour && soldier_Behaviour->soldier_AttackControl &&
                       soldier_Behaviour->soldier_AttackControl->onAttack;
        if (!engaged) StartMovement();
    }
}

platform::Routine SoldierMovement::WaitAttackEnd() {
    // Looks every 0.2 s, so the soldier may leave that much after the attack ends. Stopping
    // trenchMovementRoutine does not stop this wait.
    while (onAttack)
        co_await platform::WaitForSeconds{0.2f};
    LeaveOnward();
}

void SoldierMovement::LeaveOnward() {
    // Only an order sends a soldier back; one that climbs out on its own (the pass toggle, its rest over)
    // goes on towards the enemy, or a soldier sent back would walk through every trench behind and off the
    // lane.
    if (in_Trenches) SetDirection(player ? 1 : -1);
    // Once OutTrenches has run for an order, in_Trenches is clear, so a late call from a waiting
    // routine keeps the ordered direction.
    OutTrenches();
}

// Starts just the climb animation; the body stays down until JumpTrigger moves it.
void SoldierMovement::OutTrenches() {
    in_Trenches = false;
    if (animController) animController->AnimBool("Climb", true);
}

void SoldierMovement::JumpTrigger() {
    TrenchMovement(false);
}

// Until this runs, a soldier that dies right after landing can still be taken off its trench by
// DeadRemoveTrenches.
void SoldierMovement::DelayedTrenchesNull() {
    currentTrenches.Reset();
}

void SoldierMovement::AddRemoveTrenchBuff(bool Control) {
    AddedBuff = Control;
    if (soldier_Behaviour) soldier_Behaviour->SetTrench(Control);
}

void SoldierMovement::DeadRemoveTrenches() {
    if (currentTrenches) currentTrenches->RemoveSoldier(this);
}

// Takes in what picks and scales the next step, with the trench and attack flags that hold a
// soldier in place.
void SoldierMovement::AddToStateHash(platform::StateHasher& hash) const {
    hash.Add(speed);
    hash.Add(direction);
    hash.Add(move);
    hash.Add(firstMove);
    hash.Add(firstPoseX);
    hash.Add(in_Trenches);
    hash.Add(onAttack);
    hash.Add(bridgeMove);
}
