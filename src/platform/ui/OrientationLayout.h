#pragma once
#include "platform/core/Vector2.h"
#include "platform/scene/Behaviour.h"

namespace platform {

// Two placements of an interface element, one for an upright screen and one for a wide one (a landscape
// window); the element takes the one that fits whenever the screen's shape changes. Its size stays; a
// placement may draw it smaller or larger.
class OrientationLayout : public Behaviour {
public:
    struct Placement {
        Vector2 anchor{0.5f, 0.5f}; // anchors at one point of the parent
        Vector2 position;           // anchored position from it
        float scale = 1;            // the element's local scale there
    };
    Placement portrait, landscape;
    float wideAspect = 4.0f / 3.0f; // width over height from which the screen counts as wide

    // The element's own placement now becomes the upright one.
    void KeepCurrentAsPortrait();

    void Start() override;
    void Update() override;

private:
    void Apply(bool wide);
    int applied_ = -1; // the shape last applied: 0 upright, 1 wide, -1 none yet
};

} // namespace platform
