#pragma once
#include "platform/core/Vector2.h"
#include "platform/scene/Component.h"

namespace platform {

// Sizes a screen canvas (on the same object) for the screen: with a reference resolution, the canvas keeps
// that size in units along the width, the height or a blend of both (matchWidthOrHeight 0 to 1), so the
// interface looks the same on every phone. Expand keeps the whole reference rect on the screen whatever
// its shape: the canvas grows along the side that has room to spare (wider on a tablet or a landscape
// window, taller on a tall phone).
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0; // 0: match the width, 1: match the height
    float scaleFactor = 1;        // ConstantPixelSize: pixels per canvas unit
    // When set, the reference on a wide screen (width at least wideAspect times the height) instead: a
    // shorter one keeps a landscape window's interface large enough to read.
    Vector2 wideReferenceResolution{0, 0};
    float wideAspect = 4.0f / 3.0f;

    // Pixels per canvas unit on a screen of the given size.
    float ScaleFactorFor(float screenWidth, float screenHeight) const;
};

} // namespace platform
