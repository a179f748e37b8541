/*
 * Works out how many pixels one canvas unit covers, from the screen size and the reference in
 * force.
 */
#include "platform/ui/CanvasScaler.h"
#include <algorithm>
#include <cmath>

namespace platform {

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    const bool wide = wideReferenceResolution.x > 0.0f && wideReferenceResolution.y > 0.0f &&
                      screenWidth >= wideAspect * screenHeight;
    const Vector2 ref = wide ? wideReferenceResolution : referenceResolution;
    // A missing size gives 1, which keeps zero out of the divisions and logarithms below.
    if (ref.x <= 0.0f || ref.y <= 0.0f || screenWidth <= 0.0f || screenHeight <= 0.0f) return 1.0f;
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(screenWidth / ref.x, screenHeight / ref.y);
    // Blend in log space, so matching halfway between two doublings gives their geometric mean.
    float logWidth = std::log2(screenWidth / ref.x);
    float logHeight = std::log2(screenHeight / ref.y);
    float t = Mathf::Clamp01(matchWidthOrHeight);
    // With a 1080 by 1920 reference, a 2160 by 1920 screen and t 0.5, the logs are 1 and 0, giving
    // about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

} // namespace platform
