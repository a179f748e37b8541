#pragma once
#include "platform/core/Vector3.h"
#include "platform/scene/Behaviour.h"

// Gives every child (a tuft of grass) a random size and a random turn about the up axis at start.
class GrassRandomizer : public platform::Behaviour {
public:
    // Authored: the scale range.
    float min_Value = 0, max_Value = 0;

    float tempScale = 0;
    int randomYEuler = 0;
    platform::Vector3 tempScaleV3, tempEulv3;

    void Start() override { SetRandom(); }
    void SetRandom();
};
