/*
 * Assembles interface objects in layers: Element makes a placed rectangle, Panel and Text put an
 * image or a label on one, and CaptionButton and BarSlider combine those into controls. The two
 * canvas builders supply roots whose transforms can serve as the parent. Each builder creates its
 * objects in the given scene and returns a reference to the main component, so a caller can adjust
 * the result afterwards. Landscape works on an element that is already placed, since it captures
 * the placement it finds.
 */
#include "content/UiBuild.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/OrientationLayout.h"

namespace content::UiBuild {

using namespace platform;

Canvas& ScreenCanvas(Scene& scene, std::string name, int sortingOrder) {
    SceneObject& o = scene.CreateObject(std::move(name));
    Canvas& c = o.AddComponent<Canvas>();
    c.sortingOrder = sortingOrder;
    CanvasScaler& s = o.AddComponent<CanvasScaler>();
    s.referenceResolution = {1080, 1920};
    // Phones grow taller: fit the width; a tablet or a landscape window fits the height instead, so the
    // whole layout stays on the screen.
    s.matchWidthOrHeight = 0;
    s.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    // A landscape window has the height of a phone's lower two thirds: the interface is laid out for it
    // (the controls at the bottom corners, beside the lane), so it reads at about 0.8 of its upright size.
    // Closer to square (4:3 up to 16:10), the lane leaves too little room beside it for that.
    s.wideReferenceResolution = {1080, kWideCanvasHeight};
    s.wideAspect = kWideCanvasAspect;
    return c;
}

Canvas& WorldCanvas(Scene& scene, std::string name, Transform* parent, Vector3 localPosition,
                    Vector2 sizeInUnits) {
    SceneObject& o = scene.CreateObject(std::move(name), parent);
    o.transform().SetLocalPosition(localPosition);
    Canvas& c = o.AddComponent<Canvas>();
    c.renderMode = RenderMode::WorldSpace;
    RectLayout::GetOrAdd(o).SetSizeDelta(sizeInUnits);
    return c;
}

RectLayout& Element(Scene& scene, std::string name, Transform& parent, Vector2 anchor, Vector2 offset,
                    Vector2 size) {
    SceneObject& o = scene.CreateObject(std::move(name), &parent);
    RectLayout& r = RectLayout::GetOrAdd(o);
    // Both anchors are the same point, so the size delta is the element's full size: {200, 80}
    // gives 200 by 80 whatever the parent measures.
    r.SetAnchors(anchor, anchor);
    r.SetPivot({0.5f, 0.5f});
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(offset);
    return r;
}

Image& Panel(Scene& scene, std::string name, Transform& parent, Vector2 anchor, Vector2 offset, Vector2 size,
             Color color, std::string look, float cornerRadius) {
    RectLayout& r = Element(scene, std::move(name), parent, anchor, offset, size);
    Image& img = r.sceneObject().AddComponent<Image>();
    img.color = color;
    img.sprite.look = std::move(look);
    img.cornerRadius = cornerRadius;
    return img;
}

TextLabel& Text(Scene& scene, std::string name, Transform& parent, Vector2 anchor, Vector2 offset,
                Vector2 size, std::string text, float fontSize, Color color, bool bold) {
    RectLayout& r = Element(scene, std::move(name), parent, anchor, offset, size);
    TextLabel& t = r.sceneObject().AddComponent<TextLabel>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.bold = bold;
    // The outline is not a parameter: a label starts with black at 55% opacity, and a caller
    // wanting another sets it on the returned label.
    t.outlineColor = Color(0, 0, 0, 0.55f);
    return t;
}

platform::Button& CaptionButton(Scene& scene, std::string name, Transform& parent, Vector2 anchor,
                                Vector2 offset, Vector2 size, Color color, const std::string& caption,
                                float fontSize) {
    // The name is copied, not moved, because the caption's name is built from it below. The radius
    // follows the height: a button 100 high gets corners of 30.
    Image& img = Panel(scene, name, parent, anchor, offset, size, color, "rounded", size.y * 0.3f);
    platform::Button& b = img.sceneObject().AddComponent<platform::Button>();
    Text(scene, name + " Caption", img.transform(), {0.5f, 0.5f}, {0, 0}, size, caption, fontSize);
    return b;
}

void Landscape(RectLayout& element, Vector2 anchor, Vector2 offset, float scale) {
    OrientationLayout& o = element.sceneObject().AddComponent<OrientationLayout>();
    o.KeepCurrentAsPortrait();
    o.landscape = {anchor, offset, scale};
}

platform::Slider& BarSlider(Scene& scene, std::string name, Transform& parent, Vector2 anchor, Vector2 offset,
                            Vector2 size, Color track, Color fill) {
    // Half the height as radius rounds the ends fully: a track 40 high gets 20. Its handle below
    // is then 64 across and overhangs the track by 12 above and below.
    Image& back = Panel(scene, name, parent, anchor, offset, size, track, "rounded", size.y * 0.5f);
    platform::Slider& s = back.sceneObject().AddComponent<platform::Slider>();
    Image& f = Panel(scene, name + " Fill", back.transform(), {0, 0.5f}, {0, 0}, size, fill, "rounded",
                     size.y * 0.5f);
    // Replaces the placement Panel just gave: with anchors at opposite corners and no size delta,
    // the fill spans the track whatever the track's size.
    f.rectLayout().SetAnchors({0, 0}, {1, 1});
    f.rectLayout().SetSizeDelta({0, 0});
    f.rectLayout().SetAnchoredPosition({0, 0});
    // Fill and handle ignore the pointer, so a press on either reaches the track, whose object
    // carries the slider.
    f.raycastTarget = false;
    Image& h = Panel(scene, name + " Handle", back.transform(), {0, 0.5f}, {0, 0},
                     {size.y * 1.6f, size.y * 1.6f}, Color::white(), "circle", 0);
    h.raycastTarget = false;
    s.fillRect = Ref<RectLayout>(f.rectLayout());
    s.handleRect = Ref<RectLayout>(h.rectLayout());
    return s;
}

} // namespace content::UiBuild
