#pragma once
#include "platform/core/Color.h"

namespace Keldo::Helpers {

// Copies of a colour with one part replaced.
struct ColorExtensions {
    static platform::Color SetR(platform::Color c, float r);
    static platform::Color SetG(platform::Color c, float g);
    static platform::Color SetB(platform::Color c, float b);
    static platform::Color SetA(platform::Color c, float a);
    // Red, green and blue of refColor with the alpha of c.
    static platform::Color ChangeColorExceptA(platform::Color c, platform::Color refColor);
};

} // namespace Keldo::Helpers
