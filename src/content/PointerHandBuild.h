#pragma once
#include "platform/core/Color.h"
#include "platform/scene/Scene.h"

namespace content {

// The hand that stands in for the system cursor.
void BuildHand(platform::Scene& s);

// The shapes of a pointing hand under `hand`: the tip of its index finger at the element's origin, the
// palm below and to the right of it, drawn in a skin and a shade colour with a dark rim; presses pass.
void HandShape(platform::Scene& s, platform::Transform& hand, platform::Color skin, platform::Color shade);

} // namespace content
