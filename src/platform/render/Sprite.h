#pragma once
#include "platform/core/Color.h"
#include <string>

namespace platform {

// A picture for interface images: one of the drawn looks ("rect", "rounded", "circle", "ring", "coin",
// "gem", "diamond", "cube", ...) tinted with a colour. The window backend knows how to draw each look.
struct Sprite {
    std::string look = "rect";
    Color color = Color::white();

    bool operator==(const Sprite&) const = default;
};

} // namespace platform
