#pragma once
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace content {

// The scene's main camera (tagged "MainCamera" for look-ups), clearing to the sky's colour, under `parent`.
platform::Camera& BuildMainCamera(platform::Scene& s, float fieldOfView,
                                  platform::Transform* parent = nullptr);
// The shop's and the showroom's camera: above the lane's start, looking up it.
platform::Camera& BuildOverviewCamera(platform::Scene& s);

} // namespace content
