/*
 * Runs the battle's supply of soldiers: a steady stream for the player, groups for the enemy that
 * answer the state of the fight, and single spawns on request. Start reads the scene and the saved
 * level, StartSpawn launches the two loops, and Update moves the clock that raises the enemy's
 * tier. Both loops go through SpawnSoldier, which picks a start position, creates the figure and
 * sets it up. The loops look at the shared spawn flag and at the level's end on each pass, and
 * once ended they need StartSpawn to run again.
 */
#include "game/spawning/SpawnManager.h"
#include "game/GameLayers.h"
#include "game/battlefield/BombBehaviour.h"
#include "game/level/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/soldiers/SoldierAnimatorController.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierMovement.h"
#include "game/spawning/SpawnerAnimatorController.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include <algorithm>
#include <cmath>

using platform::Random;
using platform::Vector3;

namespace {
platform::Random& Rng() {
    return Random::Current();
}
// Children of a side's parent, in child order.
std::vector<SoldierBehaviour*> SoldiersOf(const platform::Ref<platform::SceneObject>& parent) {
    // The soldiers are gathered before anything is done to them, so a call such as Dead may change
    // the parent's children without upsetting the caller's loop.
    std::vector<SoldierBehaviour*> out;
    if (!parent) return out;
    for (platform::Transform* c : parent->transform().children())
        if (auto* s = c->sceneObject().GetComponent<SoldierBehaviour>()) out.push_back(s);
    return out;
}
} // namespace

void SpawnManager::Start() {
    BasesAnim.clear();
    // A missing base still adds a null entry, so that BasesAnim and Bases share their indices.
    for (auto& base : Bases)
        BasesAnim.emplace_back(base ? base->GetComponent<platform::AnimController>() : nullptr);
    towers.clear();
    for (platform::SceneObject* t : scene().FindObjectsWithTag("Tower")) {
        towers.emplace_back(t);
        if (t->layer() == GameLayers::Player) playerTower = t;
        if (t->layer() == GameLayers::Enemy) enemyTower = t;
    }
    gameUI = scene().FindObjectOfType<InGameUI>();
    spawner_Animator_Controller = GetComponent<SpawnerAnimatorController>();
    playerPoseData.clear();
    enemyPoseData.clear();
    // Before the scene's first purchase the stream is slower by 2 s than after it, down to the same floor
    // of one soldier a second (a kept level of 25 or more would leave no wait at all).
    spawnRate = std::max(kShortestSpawnWait,
                         5.0f - 0.2f * static_cast<float>(SaveLoadManager::GetIncrementalLevel(1)));
    spawn = true;
    currentLvl = scene().buildIndex();
    // Later scenes get a smaller divisor and so faster growing groups: 25 in scene 1, 10 in scene
    // 4. It reaches 0 in scene 6, so EnemySpawner clamps it before dividing.
    countValue = 30 - 5 * currentLvl;
    gameTime = 0;
    soldierLevelValue = 1;
}

int SpawnManager::TierAt(float t, float shift) {
    // A positive shift brings the later tiers forward, but never before 30 seconds. With a shift
    // of 50, second 30 goes straight to tier 3, whose row then runs from 20 to 200. With a shift
    // of -10, second 35 fits no row and gives 0.
    const float a = shift;
    if (t < 30) return 1;
    if (t >= 30 - a && t < 70 - a) return 2;
    if (t >= 70 - a && t < 250 - a) return 3;
    if (t >= 250 - a && t < 500 - a) return 4;
    if (t >= 500 - a && t < 900 - a) return 5;
    if (t >= 900 - a) return 6;
    // Between the rows (only where a row's start lies past the next one's): the tier so far holds.
    return 0;
}

void SpawnManager::Update() {
    platform::Input& input = platform::Input::Current();
    if (input.GetKeyDown(platform::KeyCode::R)) SpawnSoldier(1, true);
    // This also clears the spawn flag, so it ends the streams of both sides.
    if (input.GetKeyDown(platform::KeyCode::T)) KillAllSoldiers(true);
    if (input.GetKeyDown(platform::KeyCode::Y)) SpawnSoldier(1, false);
    gameTime += platform::Clock::Current().deltaTime();
    // A tier of 0 counts as false here and leaves the earlier tier standing.
    if (int tier = TierAt(gameTime, tierShift.value_or(TierShiftFor(currentLvl)))) soldierLevelValue = tier;
}

bool SpawnManager::finished() const {
    return gameUI && gameUI->levelFinished;
}

void SpawnManager::StartSpawn() {
    // The old loops are stopped first, so a repeated call restarts the streams instead of doubling
    // them.
    StopRoutine(spawnRoutine);
    spawnRoutine = StartRoutine(SpawnLoop());
    StopRoutine(spawnRoutine2);
    spawnRoutine2 = StartRoutine(EnemySpawner());
}

platform::Routine SpawnManager::SpawnLoop() {
    while (true) {
        if (!spawn || finished()) co_return;
        SpawnSoldier(0, true);
        co_await platform::WaitForSeconds{spawnRate};
    }
}

int SpawnManager::LivingSoldiers(bool side) const {
    const auto& parent = side ? PlayerSoldierParent : EnemySoldierParent;
    // This counts the direct children of the side's parent and does not look at isDead.
    return parent ? parent->transform().childCount() : 0;
}

platform::Routine SpawnManager::EnemySpawner() {
    // The weakest kind a group may draw. It outlives the pass: only the catch-up branch below
    // changes it, so a raised minimum stays until another catch-up sets it anew.
    int m = 0;
    while (true) {
        if (!spawn || finished()) co_return;
        const int L = currentLvl;
        // Overrides and per-scene defaults are read again on each pass, so a changed override
        // takes effect with the next group.
        const int brake = brakeLead.value_or(BrakeLeadFor(L));
        // Past the fifth scene the rules' divisor runs out; it is held at a workable floor.
        const int divisor = std::max(countValue, 4);
        const float betweenSoldiers = soldierWait.value_or(SoldierWaitFor(L));
        const float betweenGroups = groupWait.value_or(GroupWaitFor(L));
        const int lead = catchUpLead.value_or(kCatchUpLead);
        // The bound of the group size grows with time up to 6. With a divisor of 25 at second 60,
        // floor(2.4) + 2 gives 4, so the size is drawn with Range(1, 4).
        int B = std::min(6, static_cast<int>(std::floor(gameTime / static_cast<float>(divisor))) + 2);
        int g = B <= 1 ? 1 : Rng().Range(1, B);
        int P = LivingSoldiers(true), E = LivingSoldiers(false);
        int D = playerPower - enemyPower;
        if (E < P - lead) {
            // The group grows by the shortfall beyond the allowed lead: with 10 player soldiers, 3
            // enemies and a lead of 2 it gains 5. The power gap then sets the minimum kind; with c
            // at 0 a gap of 50 gives 2, while a gap of 25 or less leaves m alone.
            g += P - E - lead;
            int c = catchUpShift.value_or(CatchUpShiftFor(L));
            if (D > 25 - c && D < 40 - c)
                m = 1;
            else if (D >= 40 - c && D < 100 - c)
                m = 2;
            else if (D >= 100 - c && D < 170 - c)
                m = 3;
            else if (D >= 170 - c)
                m = 4;
        } else if (P < E - 4) {
            // With an enemy lead of five or more in numbers, nothing is spawned; the whole
            // situation is weighed again 3 seconds later.
            co_await platform::WaitForSeconds{3.0f};
            continue;
        }
        // Numbers alone do not show strong soldiers, so a lead in power also holds the enemy back.
        if (enemyPower - playerPower > brake) {
            co_await platform::WaitForSeconds{3.0f};
            continue;
        }
        if (spawnPowerfulEnemy) {
            // The limit is drawn again before every soldier, not once for the batch. Drawing it
            // once would change both the odds and the order of the random numbers that follow.
            for (int i = 0; i < Rng().Range(1, 3); ++i) {
                SpawnSoldier(Rng().Range(3, 6), false);
                co_await platform::WaitForSeconds{1.0f};
            }
            // Cleared after the batch, so requests made while it runs are merged into it.
            spawnPowerfulEnemy = false;
            continue;
        }
        for (int j = 0; j < g; ++j) {
            // The outer max keeps the range from turning upside down: a minimum of 4 at tier 2
            // gives Range(4, 4).
            int top = std::max(m, std::min(soldierLevelValue, 6));
            SpawnSoldier(Rng().Range(m, top), false);
            // SpawnSoldier has already added the new soldier's power, so the group can stop in the
            // middle. The wait between groups still follows.
            if (enemyPower - playerPower > brake) break;
            co_await platform::WaitForSeconds{betweenSoldiers};
        }
        co_await platform::WaitForSeconds{betweenGroups};
    }
}

void SpawnManager::SpawnSoldierOnBar() {
    SpawnSoldier(0, true);
    // After three minutes, each soldier won on the bar also calls for a batch of strong enemies,
    // which EnemySpawner sends on a later pass.
    if (gameTime > 180) spawnPowerfulEnemy = true;
}

void SpawnManager::SpawnSoldier(int SoldierIndex, bool side) {
    int index = RemapIndex(SoldierIndex, side);
    // Power is taken from the remapped kind, the one that is really created. Only the enemy's sum
    // is raised here.
    if (!side) enemyPower += SoldierBehaviour::PowerOf(index);
    const platform::Template& t = side ? SoldierTemplate : EnemySoldierTemplate;
    if (Bases.size() < 2) return;
    const auto& base = Bases[side ? 0 : 1];
    const auto& parent = side ? PlayerSoldierParent : EnemySoldierParent;
    if (!t || !base) return;
    platform::SceneObject& o = t.Instantiate(scene(), base->transform().position(), t.rotation(),
                                             parent ? &parent->transform() : nullptr);
    NewSoldier = o.GetComponent<SoldierBehaviour>();
    // Must run before CreateSoldier, which receives the firstPoseX and firstDirection set here.
    SetFirstPose(side);
    if (NewSoldier) NewSoldier->CreateSoldier(index, side, firstPoseX, firstDirection, this);
    ++(side ? spawnedPlayer : spawnedEnemy);
    size_t b = side ? 0 : 1;
    if (spawner_Animator_Controller && b < BasesAnim.size())
        spawner_Animator_Controller->AnimTrigger("Open", BasesAnim[b].Get());
}

void SpawnManager::SpawnSoldierChild(int SoldierIndex, SoldierBehaviour* parent) {
    if (!parent || !SoldierTemplate || Bases.empty() || !Bases[0]) return;
    Vector3 p = parent->transform().position();
    Vector3 spot;
    // Draws until the spot is at least 0.5 from the parent, so the two do not stand inside each
    // other: offsets of 0.3 and 0.3 (0.42 away at ground level) are refused, 0.4 and 0.4 (0.57)
    // pass. The parent's height counts in the distance, as the spot lies at height 0.
    do {
        p = parent->transform().position();
        spot = {p.x + Rng().Range(-1.0f, 1.0f), 0, p.z + Rng().Range(-1.0f, 1.0f)};
    } while (Vector3::Distance(spot, p) < 0.5f);
    platform::SceneObject& o =
        SoldierTemplate.Instantiate(scene(), Bases[0]->transform().position(), SoldierTemplate.rotation(),
                                    PlayerSoldierParent ? &PlayerSoldierParent->transform() : nullptr);
    NewSoldier = o.GetComponent<SoldierBehaviour>();
    // The figure is created at the base and moved before its setup, so CreateSoldierChild finds it
    // already beside its parent.
    o.transform().SetPosition(spot);
    if (NewSoldier) {
        NewSoldier->CreateSoldierChild(SoldierIndex, true, this);
        parent->AddChildList(NewSoldier.Get());
    }
    ++spawnedPlayer;
}

void SpawnManager::UpdateSpawnRate() {
    // Each level takes 0.2 seconds off a 3 second wait, so level 5 gives 2 seconds. SpawnLoop uses
    // the new value from its next wait on.
    spawnRate = std::max(kShortestSpawnWait,
                         3.0f - 0.2f * static_cast<float>(SaveLoadManager::GetIncrementalLevel(1)));
}

void SpawnManager::KillAllSoldiers(bool side) {
    spawn = false;
    for (SoldierBehaviour* s : SoldiersOf(side ? PlayerSoldierParent : EnemySoldierParent))
        s->Dead();
}

void SpawnManager::WinnerSoldiers(bool side) {
    // The player's loop stops at once; the enemy's ends when it next tests the flag.
    StopRoutine(spawnRoutine);
    spawn = false;
    for (SoldierBehaviour* s : SoldiersOf(side ? PlayerSoldierParent : EnemySoldierParent)) {
        if (auto* anim = s->GetComponent<SoldierAnimatorController>())
            if (anim->anim) anim->anim->SetTrigger("Win");
        if (auto* movement = s->GetComponent<SoldierMovement>()) movement->speed = 0;
    }
}

float SpawnManager::DrawPoseX() {
    // Whole numbers divided by 10 give positions in steps of 0.1. Equal draws give exactly equal
    // floats, which the exact comparison in DataControl and the test for 0 in SetFirstPose rely
    // on.
    return static_cast<float>(Rng().Range(-50, 50)) / 10.0f;
}

void SpawnManager::DataControl(bool side) {
    float x = DrawPoseX();
    // Emptying a list past 50 entries keeps enough of the roughly hundred possible positions free
    // for the search below to end.
    if (playerPoseData.size() > 50) playerPoseData.clear();
    if (enemyPoseData.size() > 50) enemyPoseData.clear();
    std::vector<float>& list = side ? playerPoseData : enemyPoseData;
    if (!list.empty()) {
        int tries = 0;
        while (true) {
            bool failed = false;
            // For the first eleven passes a position within 1.0 of a remembered one is drawn
            // again. Only about ten positions fit into the width at that spacing, so the demand
            // has to be dropped at some point.
            if (tries <= 10 &&
                std::any_of(list.begin(), list.end(), [x](float v) { return std::fabs(v - x) <= 1.0f; })) {
                x = DrawPoseX();
                failed = true;
            }
            ++tries;
            // From then on only an exact repeat is refused, so soldiers may stand close together
            // but not on a remembered position.
            if (tries >= 11 && std::find(list.begin(), list.end(), x) != list.end()) {
                x = DrawPoseX();
                failed = true;
            }
            if (!failed) break;
        }
    }
    firstPoseX = x;
    list.push_back(x);
}

void SpawnManager::SetFirstPose(bool side) {
    DataControl(side);
    if (firstPoseX == 0) {
        firstDirection = {0, 0, 1};
        return;
    }
    float s = firstPoseX > 0 ? 1.0f : -1.0f;
    // The sideways direction is mirrored between the sides: at x = 2 a player soldier gets (1, 0,
    // 1) and an enemy (-1, 0, 1). The vector is not of unit length.
    firstDirection = {side ? s : -s, 0, 1};
}

void SpawnManager::SpawnSkill(int SkillIndex, bool side) {
    // Skills are for the player's side only; a call for the enemy or with an unknown index does
    // nothing.
    if (!side || SkillIndex < 0 || SkillIndex >= static_cast<int>(SkillTemplates.size())) return;
    const platform::Template& t = SkillTemplates[static_cast<size_t>(SkillIndex)];
    if (!t) return;
    if (auto* bomb =
            t.Instantiate(scene(), CalculateBombPose(true), t.rotation()).GetComponent<BombBehaviour>())
        bomb->SetSide(true);
}

Vector3 SpawnManager::CalculateBombPose(bool side) {
    if (side) {
        float start = enemyTower ? enemyTower->transform().position().z : 0;
        float z = start;
        for (SoldierBehaviour* s : SoldiersOf(EnemySoldierParent)) {
            if (s->isDead) continue;
            float sz = s->transform().position().z;
            // Looks for the living enemy with the smallest z. The test against start lets the
            // first soldier replace the tower even when it stands behind it: with the tower at 40
            // and soldiers at 45 and 30, z goes from 40 to 45 to 30. With nobody alive the tower's
            // z remains.
            if (z == start || sz < z) z = sz;
        }
        return {0, 0, z};
    }
    // The mirror case: the largest z among the player's living soldiers, or 8 in front of the
    // tower when there are none.
    float start = (playerTower ? playerTower->transform().position().z : 0) + 8;
    float z = start;
    for (SoldierBehaviour* s : SoldiersOf(PlayerSoldierParent)) {
        if (s->isDead) continue;
        float sz = s->transform().position().z;
        if (z == start || sz > z) z = sz;
    }
    return {0, 0, z};
}

void SpawnManager::AddToStateHash(platform::StateHasher& hash) const {
    hash.Add(gameTime);
    hash.Add(soldierLevelValue);
    hash.Add(playerPower);
    hash.Add(enemyPower);
    hash.Add(spawn);
    hash.Add(spawnPowerfulEnemy);
    hash.Add(spawnRate);
    hash.Add(firstPoseX);
    // The remembered positions enter the hash only through their number; the latest one is covered
    // by firstPoseX.
    hash.Add(playerPoseData.size());
    hash.Add(enemyPoseData.size());
    hash.Add(spawnedPlayer);
    hash.Add(spawnedEnemy);
    hash.Add(killedPlayer);
    hash.Add(killedEnemy);
}
