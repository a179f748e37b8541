/*
 * Turns the laid-out items of the scene's UiSystem into draws, keeping their order. Items that are
 * invisible, off the screen or wholly outside their mask are skipped before their graphic is asked
 * for draws. The draws of a masked item are then clipped one by one, and those with nothing left
 * are removed.
 */
#include "platform/ui/UiGather.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

bool IsPlainRect(const std::string& look) {
    return look.empty() || look == "rect" || look == "rounded";
}

// Clips one item to the clip rect; false when nothing of it is left. Plain rects are cut (a partial fill
// keeps its filled length); other looks and texts keep their shape and are cut where they are drawn.
bool Clip(UiDraw& d, const Rect& clip) {
    // A reference, so the cut at the end changes the draw itself.
    ScreenRect& sr = d.isText ? d.text.rect : d.rect.rect;
    Rect r{sr.x, sr.y, sr.width, sr.height};
    if (!clip.Overlaps(r)) return false;
    bool inside = r.x >= clip.x && r.y >= clip.y && r.xMax() <= clip.xMax() && r.yMax() <= clip.yMax();
    if (inside) return true;
    if (d.isText || !IsPlainRect(d.rect.look) || d.rect.rotationDeg != 0.0f) {
        d.clipped = true;
        d.clip = {clip.x, clip.y, clip.width, clip.height};
        return true;
    }
    Rect cut = Rect::Intersect(r, clip);
    UiRectDraw& rd = d.rect;
    if (rd.fill == UiFill::Horizontal || rd.fill == UiFill::Vertical) {
        bool h = rd.fill == UiFill::Horizontal;
        float start = h ? r.x : r.y, length = h ? r.width : r.height;
        float filledEnd = start + length * rd.fillAmount;
        float cutStart = h ? cut.x : cut.y, cutLength = h ? cut.width : cut.height;
        // The fill amount must be restated for the shorter rect: 0 to 100 filled to 50 and cut to
        // 20 to 100 shows 30 of 80, so 0.375.
        float shown = std::min(filledEnd, cutStart + cutLength) - cutStart;
        // The filled part ends before the cut begins.
        if (shown <= 0.0f) return false;
        rd.fillAmount = Mathf::Clamp01(shown / cutLength);
    }
    sr = {cut.x, cut.y, cut.width, cut.height};
    return true;
}

} // namespace

void GatherInterface(Scene& scene, DrawList& out) {
    UiSystem* ui = scene.FindSystem<UiSystem>();
    if (!ui) return;
    Rect screen{0, 0, static_cast<float>(out.screenWidth), static_cast<float>(out.screenHeight)};
    for (const UiSystem::Item& it : ui->items()) {
        const UiGeometry& g = it.geometry;
        if (!g.visible || it.alpha <= 0.0f) continue;
        Rect bounds = g.ScreenBounds();
        if (!bounds.Overlaps(screen)) continue;
        if (it.clipped && !bounds.Overlaps(it.clip)) continue;
        UiDrawContext ctx;
        ctx.center = g.ScreenCenter();
        ctx.size = g.ScreenSize();
        ctx.rotation = g.rotation;
        // A mirrored element has a negative scale, but sizes derived from this must stay positive.
        ctx.pixelScale = std::fabs(g.pixelScale.y);
        ctx.multiply = it.graphic->tint();
        ctx.multiply.a *= it.alpha;
        // A graphic may append several draws or none, so its own are found from this index on.
        size_t first = out.ui.size();
        it.graphic->AppendDraws(ctx, out.ui);
        if (!it.clipped) continue;
        size_t keep = first;
        for (size_t i = first; i < out.ui.size(); ++i)
            if (Clip(out.ui[i], it.clip)) {
                // Survivors close up in place and in order; the check avoids moving a draw onto
                // itself.
                if (keep != i) out.ui[keep] = std::move(out.ui[i]);
                ++keep;
            }
        out.ui.resize(keep);
    }
}

} // namespace platform
