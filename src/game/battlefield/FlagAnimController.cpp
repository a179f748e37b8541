/*
 * Finds the flag group once at start; CloseFlag then shows that group's flags, if there is one,
 * and deactivates this object either way.
 */
#include "game/battlefield/FlagAnimController.h"
#include "game/battlefield/FlagController.h"
#include "platform/scene/Scene.h"

void FlagAnimController::Start() {
    flagManager = scene().FindObjectOfType<FlagController>();
}

void FlagAnimController::CloseFlag() {
    if (flagManager) flagManager->OpenFlagObjs();
    sceneObject().SetActive(false);
}
