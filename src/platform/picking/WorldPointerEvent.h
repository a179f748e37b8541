#pragma once
#include "platform/core/Ray.h"
#include "platform/core/Vector2.h"
#include "platform/physics/Physics.h"

namespace platform {

// One step of a press on a world object, as its WorldPointerHandlers get it.
struct WorldPointerEvent {
    int button = 0;        // 0 primary, 1 secondary, 2 middle
    Vector2 position;      // screen pixels from the bottom left, now
    Vector2 pressPosition; // where the press began
    Vector2 delta;         // since the previous event of this press (zero on the press)
    Ray ray;               // from the main camera through position
    Vector3 pressPoint;    // where the press's ray met the pressed collider
    // The nearest collider on the picking layers along ray, with the point where it was met: on the press
    // the pressed collider; later whatever lies under the pointer, or absent over empty space.
    RaycastHit hit;
};

} // namespace platform
