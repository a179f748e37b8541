#pragma once
#include "platform/scene/Component.h"

namespace platform {

// Clips everything below it to its rect: drawing and pointer hits alike (a scroll view's viewport).
class RectMask : public Component {
public:
    void Awake() override;
};

} // namespace platform
