#pragma once
#include "platform/scene/Behaviour.h"

namespace platform {

// On a wide screen (a landscape window), draws a stretched element `scale` times as large, laid out in a
// rect 1/scale times its parent's: it still fills its parent, and what it holds keeps the layout it has on
// an upright screen. Upright, it is its parent's size at scale 1.
class WideScreenScale : public Behaviour {
public:
    float scale = 1;
    float wideAspect = 4.0f / 3.0f; // width over height from which the screen counts as wide

    void Start() override;
    void LateUpdate() override;

private:
    void Apply();
};

} // namespace platform
