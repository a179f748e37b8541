/*
 * Reads the stored level number at start, maps it through SceneFor and loads the result; with ten
 * levels, 0 or 11 gives 1, while 10 stays 10.
 */
#include "game/level/GameBoot.h"
#include "game/persistence/SaveLoadManager.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include <string>

void GameBoot::Start() {
    int stored = SaveLoadManager::GetLastPlayedLevel();
    int scene = SceneFor(stored, levelCountOfGame);
    if (scene != stored)
        platform::Log::Warning("stored level " + std::to_string(stored) + " is not a level scene (1 to " +
                               std::to_string(levelCountOfGame) + "); opening level 1");
    platform::SceneManager::Current().LoadScene(scene);
}
