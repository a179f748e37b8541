#pragma once
#include "platform/scene/Component.h"

// The boot scene's one component: opens the stored level's scene (the first level when the stored number
// names no level scene).
class GameBoot : public platform::Component {
public:
    int levelCountOfGame = 0; // authored

    void Start() override;
    // The level scene to open for a stored number.
    static int SceneFor(int stored, int levelCount) {
        return stored >= 1 && stored <= levelCount ? stored : 1;
    }
};
