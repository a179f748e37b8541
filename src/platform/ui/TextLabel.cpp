/*
 * Turns a label into one text draw in screen pixels, or none when the text is empty, the tinted
 * colour is fully transparent or the font size is not positive.
 */
#include "platform/ui/TextLabel.h"

namespace platform {

void TextLabel::AppendDraws(const UiDrawContext& ctx, std::vector<UiDraw>& out) const {
    Color c = color * ctx.multiply;
    if (text.empty() || c.a <= 0.0f || fontSize <= 0.0f) return;
    UiDraw& d = out.emplace_back();
    d.isText = true;
    d.text.text = text;
    d.text.rect = {ctx.center.x - ctx.size.x * 0.5f, ctx.center.y - ctx.size.y * 0.5f, ctx.size.x,
                   ctx.size.y};
    d.text.size = fontSize * ctx.pixelScale;
    d.text.color = c;
    d.text.align = alignment;
    d.text.bold = bold;
    d.text.shrinkToFit = shrinkToFit;
    Color o = outlineColor;
    // The outline fades with the label but keeps its own hue.
    o.a *= ctx.multiply.a;
    d.text.outline = o;
}

} // namespace platform
