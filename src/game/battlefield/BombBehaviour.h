#pragma once
#include "platform/scene/Component.h"

// A skill strike placed on the lane. This first cut carries its side only; the strike itself comes with
// the projectiles' own change.
class BombBehaviour : public platform::Component {
public:
    bool side = false;
};
