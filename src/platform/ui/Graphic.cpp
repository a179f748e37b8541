#include "platform/ui/Graphic.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void Graphic::Awake() {
    RectLayout::GetOrAdd(sceneObject()).graphic_ = Ref<Graphic>(this);
}

void Graphic::OnEnable() {
    // A graphic outside every canvas roots a tree of its own.
    RectLayout* top = &rectLayout();
    while (RectLayout* p = top->parentLayout())
        top = p;
    if (!top->canvas_) scene().GetSystem<UiSystem>().AddRoot(*top);
}

RectLayout& Graphic::rectLayout() const {
    return RectLayout::GetOrAdd(sceneObject());
}

} // namespace platform
