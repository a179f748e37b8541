/*
 * Gives each direct child one scale for all three axes and a turn in whole degrees; the temp
 * fields keep only the last child's values.
 */
#include "game/battlefield/GrassRandomizer.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneObject.h"

void GrassRandomizer::SetRandom() {
    platform::Random& r = platform::Random::Current();
    for (platform::Transform* child : transform().children()) {
        // Drawn at ten times the size and divided back: limits of 0.8 and 1.2 draw between 8 and
        // 12, and 9.5 becomes 0.95.
        tempScale = r.Range(min_Value * 10, max_Value * 10) / 10;
        tempScaleV3 = {tempScale, tempScale, tempScale};
        child->SetLocalScale(tempScaleV3);
        randomYEuler = r.Range(0, 361);
        tempEulv3 = {0, static_cast<float>(randomYEuler), 0};
        child->SetLocalEulerAngles(tempEulv3);
    }
}
