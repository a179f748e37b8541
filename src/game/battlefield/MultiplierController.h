#pragma once
#include "platform/scene/Component.h"

// A merge gate on the tile grid (tag "Multiplier"). This first cut only receives the soldiers that walk
// through it; the gate's effect on them comes with the gates' own change.
class MultiplierController : public platform::Component {
public:
    int passed = 0;
    void GiveEffect(platform::SceneObject& /*soldier*/) { ++passed; }
};
