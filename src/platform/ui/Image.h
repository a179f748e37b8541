#pragma once
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace platform {

// A rectangle drawn with a sprite's look, tinted by its colour; optionally only partly filled
// (cooldown covers, bars).
class Image : public Graphic {
public:
    Sprite sprite;
    UiFill fillMethod = UiFill::None;
    float cornerRadius = 0; // own units

    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);

    void AppendDraws(const UiDrawContext& ctx, std::vector<UiDraw>& out) const override;

private:
    float fillAmount_ = 1;
};

} // namespace platform
