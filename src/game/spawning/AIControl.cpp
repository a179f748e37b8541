#include "game/spawning/AIControl.h"
#include "game/level/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"

void AIControl::GetComponents() {
    gameUI = scene().FindObjectOfType<InGameUI>();
    // Integer division makes the cap rise in steps: level 12 gives 12 / 5 + 2 = 4.
    maxPowerfullSoldier = SaveLoadManager::GetFakeLevel() / 5 + 2;
}

void AIControl::GameStart() {
    startGame = true;
    spawn = StartRoutine(SpawnRoutine());
    attack = StartRoutine(AttackRoutine());
    attackStrategy = StartRoutine(StrategyRoutine());
}

void AIControl::GameEnd() {
    StopRoutine(spawn);
}

void AIControl::ChangeStrategy() {
    AttackCount = platform::Random::Current().Range(4, 7);
}

// Clang reads a routine that starts a fresh copy of itself as endless recursion; the copy only begins at its
// first wait, after this one has handed over, so nothing recurses.
#ifdef __clang__
#pragma clang diagnostic ignored "-Winfinite-recursion"
#endif

// Each tick waits, works, and hands over to a fresh copy of itself, whose handle replaces its own.
platform::Routine AIControl::SpawnRoutine() {
    co_await platform::WaitForSeconds{5.0f};
    (void)SaveLoadManager::GetFakeLevel();
    ++spawnTicks;
    spawn = StartRoutine(SpawnRoutine());
}

platform::Routine AIControl::AttackRoutine() {
    co_await platform::WaitForSeconds{0.1f};
    attack = StartRoutine(AttackRoutine());
}

platform::Routine AIControl::StrategyRoutine() {
    co_await platform::WaitForSeconds{15.0f};
    ChangeStrategy();
    attackStrategy = StartRoutine(StrategyRoutine());
}
