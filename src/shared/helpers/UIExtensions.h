#pragma once

namespace platform {
class Graphic;
}

namespace Keldo::Helpers {

// One channel of an interface graphic's colour, the other three kept.
struct UIExtensions {
    static void SetColorR(platform::Graphic& graphic, float r);
    static void SetColorG(platform::Graphic& graphic, float g);
    static void SetColorB(platform::Graphic& graphic, float b);
    static void SetColorA(platform::Graphic& graphic, float a);
};

} // namespace Keldo::Helpers
