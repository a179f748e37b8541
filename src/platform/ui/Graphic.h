#pragma once
#include "platform/core/Color.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Component.h"
#include "platform/ui/Forward.h"
#include <vector>

namespace platform {

// Where and how strongly a graphic is drawn this frame: its rect on the screen and the colour every
// item is multiplied by (state tint and canvas-group alpha).
struct UiDrawContext {
    Vector2 center;       // pixels
    Vector2 size;         // pixels, before rotation
    float rotation = 0;   // degrees, counter-clockwise
    float pixelScale = 1; // pixels per own unit (for font sizes and corner radii)
    Color multiply = Color::white();
};

// Something drawn in an interface rect: a colour and whether it takes pointer presses.
// A graphic outside every canvas is drawn on its own in the world, like a world-space canvas, and never
// takes the pointer.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectLayout& rectLayout() const;
    // The state colour a selectable lays over this graphic (white when none).
    Color tint() const { return tint_; }

    // Appends this graphic's draw items, unclipped.
    virtual void AppendDraws(const UiDrawContext& ctx, std::vector<UiDraw>& out) const = 0;

    void Awake() override;
    void OnEnable() override;

private:
    friend class Selectable;
    Color tint_ = Color::white();
};

} // namespace platform
