#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/StateHasher.h"

class InGameUI;

// The computer opponent's own timers: a spawn tick (5 s), an attack tick (0.1 s) and a strategy tick
// (15 s) that picks how many soldiers the next attack uses, with a cap on strong soldiers that grows with
// the displayed level. The enemy's battle comes from the spawn manager; nothing reads these values yet.
class AIControl : public platform::Behaviour {
public:
    platform::Ref<InGameUI> gameUI;
    platform::RoutineHandle spawn;
    platform::RoutineHandle attack;
    platform::RoutineHandle attackStrategy;
    bool startGame = false;
    int AttackCount = 0;
    int maxPowerfullSoldier = 0;

    void Start() override { GetComponents(); }
    void AddToStateHash(platform::StateHasher& hash) const override {
        hash.Add(startGame);
        hash.Add(AttackCount);
        hash.Add(spawnTicks);
    }

    void GetComponents();
    void GameStart();
    void GameEnd();
    void ChangeStrategy();
    void TrencheAttackControl() {}

    platform::Routine SpawnRoutine();
    platform::Routine AttackRoutine();
    platform::Routine StrategyRoutine();

    // Reads of the spawn tick, counted (the tick reads the displayed level and does nothing else).
    int spawnTicks = 0;
};
