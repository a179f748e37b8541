/*
 * Takes a snapshot of a level by finding its interface, spawner and towers in the scene, and
 * prints it as one JSON line. Without an InGameUI the snapshot stops after the scene and level
 * numbers, and the other fields keep their defaults. Nothing is cached, so each Read searches the
 * scene again.
 */
#include "content/BattleReport.h"
#include "game/GameLayers.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/level/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/spawning/SpawnManager.h"
#include "platform/core/Clock.h"
#include "platform/scene/Scene.h"
#include <cstdio>

namespace content {

BattleReport BattleReport::Read(platform::Scene& scene) {
    BattleReport r;
    r.scene = scene.buildIndex();
    r.level = SaveLoadManager::GetFakeLevel();
    auto* ui = scene.FindObjectOfType<InGameUI>();
    if (!ui) return r;
    r.levelScene = true;
    r.started = ui->levelStarted;
    // Codes other than 1 and 2 become None, which JsonLine prints as "timeout".
    r.result = ui->result == 1 ? Result::Win : ui->result == 2 ? Result::Fail : Result::None;
    r.battleSeconds = BattleSeconds(*ui);
    r.settled = Settled(*ui);
    if (auto* spawner = scene.FindObjectOfType<SpawnManager>()) {
        r.spawnedPlayer = spawner->spawnedPlayer;
        r.spawnedEnemy = spawner->spawnedEnemy;
        r.killedPlayer = spawner->killedPlayer;
        r.killedEnemy = spawner->killedEnemy;
    }
    // A side with no tower in the scene stays at 0.
    for (TowerBehaviour* t : scene.FindObjectsOfType<TowerBehaviour>())
        (t->side ? r.towerPlayer : r.towerEnemy) = t->currentHealth;
    return r;
}

bool BattleReport::Settled(const InGameUI& ui) {
    bool panel = (ui.levelCompletePanel && ui.levelCompletePanel->activeSelf()) ||
                 (ui.levelFailPanel && ui.levelFailPanel->activeSelf());
    // A result alone is not enough: with result 1 but gameEnded still false, the level has not
    // settled.
    return ui.result != 0 && ui.gameEnded && panel;
}

double BattleReport::BattleSeconds(const InGameUI& ui) {
    // A negative startTime means the battle has not begun.
    if (ui.startTime < 0) return 0;
    // Until finishTime is set the clock supplies the end, so the value keeps growing; start 4 and
    // finish 64 fix it at 60.
    double end = ui.finishTime >= 0 ? ui.finishTime : platform::Clock::Current().timeAsDouble();
    return end - ui.startTime;
}

std::string BattleReport::JsonLine(int64_t frames, double wallSeconds) const {
    const char* res = result == Result::Win ? "win" : result == Result::Fail ? "fail" : "timeout";
    char b[512];
    std::snprintf(b, sizeof b,
                  "{\"level\":%d,\"scene\":%d,\"result\":\"%s\",\"battle_seconds\":%.2f,"
                  "\"spawned\":{\"player\":%d,\"enemy\":%d},\"killed\":{\"player\":%d,\"enemy\":%d},"
                  "\"tower_health\":{\"player\":%d,\"enemy\":%d},\"frames\":%lld,\"wall_seconds\":%.3f}",
                  level, scene, res, battleSeconds, spawnedPlayer, spawnedEnemy, killedPlayer, killedEnemy,
                  towerPlayer, towerEnemy, static_cast<long long>(frames), wallSeconds);
    return b;
}

} // namespace content
