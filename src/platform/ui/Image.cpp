/*
 * Turns an image into at most one draw item, and into none when its colour, size or fill would
 * leave nothing to see.
 */
#include "platform/ui/Image.h"

namespace platform {

void Image::SetFillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

void Image::AppendDraws(const UiDrawContext& ctx, std::vector<UiDraw>& out) const {
    Color c = color * sprite.color * ctx.multiply;
    if (c.a <= 0.0f || ctx.size.x <= 0.0f || ctx.size.y <= 0.0f) return;
    if (fillMethod != UiFill::None && fillAmount_ <= 0.0f) return;
    UiDraw& d = out.emplace_back();
    // The rect starts at its minimum corner, while the context gives the centre.
    d.rect.rect = {ctx.center.x - ctx.size.x * 0.5f, ctx.center.y - ctx.size.y * 0.5f, ctx.size.x,
                   ctx.size.y};
    d.rect.color = c;
    d.rect.cornerRadius = cornerRadius * ctx.pixelScale;
    d.rect.look = sprite.look;
    d.rect.fill = fillMethod;
    // Without a fill method the stored amount is ignored.
    d.rect.fillAmount = fillMethod == UiFill::None ? 1.0f : fillAmount_;
    d.rect.rotationDeg = ctx.rotation;
}

} // namespace platform
