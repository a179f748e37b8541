#pragma once
#include "platform/scene/Scene.h"

namespace content {

// The shop on its own: the currency counters (with "+" controls that grant 1000), the shop's buttons row
// and its two screens, over a quiet field.
void BuildShopScene(platform::Scene& scene);

} // namespace content
