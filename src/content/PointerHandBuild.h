#pragma once
#include "platform/scene/Scene.h"

namespace content {

// The hand that stands in for the system cursor.
void BuildHand(platform::Scene& s);

} // namespace content
