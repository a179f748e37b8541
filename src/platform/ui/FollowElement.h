#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {

class RectLayout;

// Keeps an interface element where another one is, every frame, on any canvas of the same scale: a
// pointer that shows a button wherever the screen's shape or a fold moved it.
class FollowElement : public Behaviour {
public:
    Ref<RectLayout> target;

    void LateUpdate() override;
};

} // namespace platform
