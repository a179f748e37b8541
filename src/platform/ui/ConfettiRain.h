#pragma once
#include "platform/core/Color.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include <vector>

namespace platform {

class RectLayout;

// Pieces of coloured paper falling and spinning across its rect while it is active (a celebration).
// Each piece's place, speed, spin and colour follow from its number, so the rain draws nothing from the
// game's random generator; it runs on real time.
class ConfettiRain : public Behaviour {
public:
    int count = 70;
    std::vector<Color> colors;
    float fallSpeed = 420; // own units a second, the mean of the pieces'

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    std::vector<Ref<RectLayout>> pieces_;
    float elapsed_ = 0;
};

} // namespace platform
