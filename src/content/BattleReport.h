#pragma once
#include <cstdint>
#include <string>

class InGameUI;
namespace platform {
class Scene;
}

namespace content {

// What a played level came to, read from its scene: the displayed level and the scene, the result, the
// battle's length from the first tap, soldiers spawned and killed per side, and both towers' health.
struct BattleReport {
    enum class Result { None, Win, Fail };
    bool levelScene = false; // the scene is a level scene (has the level interface)
    bool started = false;
    Result result = Result::None;
    bool settled = false; // the result panel shows and the losing side has been killed
    int level = 0, scene = 0;
    double battleSeconds = 0;
    int spawnedPlayer = 0, spawnedEnemy = 0, killedPlayer = 0, killedEnemy = 0;
    int towerPlayer = 0, towerEnemy = 0;

    static BattleReport Read(platform::Scene& scene);
    // Whether the level has come to its end (result panel shown, losing side killed).
    static bool Settled(const InGameUI& ui);
    // Seconds of scaled time since the first tap (to the result, once there is one); 0 before the tap.
    static double BattleSeconds(const InGameUI& ui);
    // The one line tools read: {"level":..,"scene":..,"result":"win"|"fail"|"timeout",...}.
    std::string JsonLine(int64_t frames, double wallSeconds) const;
};

} // namespace content
