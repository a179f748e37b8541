#pragma once
#include "platform/scene/Component.h"

namespace platform {

// Fades and locks a whole interface subtree: alpha multiplies every graphic below, interactable false
// disables every selectable below, blocksRaycasts false lets the pointer pass through.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void Awake() override;
};

} // namespace platform
