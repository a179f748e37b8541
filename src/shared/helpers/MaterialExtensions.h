#pragma once
#include "platform/render/Material.h"
#include <optional>
#include <vector>

namespace Keldo::Helpers {

// Colour changes on a set of materials: the one at `index`, or every one when the index is -1. An index
// outside the set, or an empty slot, changes nothing.
struct MaterialExtensions {
    static void ChangeColor(const std::vector<platform::MaterialRef>& materials, platform::Color c,
                            int index = -1);
    // Each channel moves from its start (fromColor when given, else the material's own colour) towards
    // endColor by t, clamped to [0, 1].
    static void ColorLerp(const std::vector<platform::MaterialRef>& materials, platform::Color endColor,
                          float t, std::optional<platform::Color> fromColor = std::nullopt, int index = -1);
};

} // namespace Keldo::Helpers
