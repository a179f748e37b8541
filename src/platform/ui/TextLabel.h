#pragma once
#include "platform/ui/Graphic.h"
#include <string>

namespace platform {

// A line or block of text aligned in its rect; on a screen canvas, a world-space canvas, or on its own in
// the world. Labels do not take the pointer unless raycastTarget is set.
class TextLabel : public Graphic {
public:
    std::string text;    // UTF-8
    float fontSize = 36; // own units
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    Color outlineColor = Color::clear(); // drawn around the glyphs when its alpha is above 0
    bool shrinkToFit = false;            // a line wider than the rect is drawn smaller until it fits

    TextLabel() { raycastTarget = false; }

    void AppendDraws(const UiDrawContext& ctx, std::vector<UiDraw>& out) const override;
};

} // namespace platform
