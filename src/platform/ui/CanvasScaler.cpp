#include "platform/ui/CanvasScaler.h"
#include <algorithm>
#include <cmath>

namespace platform {

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0.0f ||
        screenHeight <= 0.0f)
        return 1.0f;
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(screenWidth / referenceResolution.x, screenHeight / referenceResolution.y);
    // Blend in log space, so matching halfway between two doublings gives their geometric mean.
    float logWidth = std::log2(screenWidth / referenceResolution.x);
    float logHeight = std::log2(screenHeight / referenceResolution.y);
    float t = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

} // namespace platform
