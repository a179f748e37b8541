/*
 * Follows each mouse button from press to release and reports it to the handlers on the object
 * that was hit. Begin picks the target and stores it in the button's Press; Send then builds every
 * event from that record, so drags and releases go to the pressed object even when the pointer has
 * left it. A button without a live target sends nothing, which is how presses on the interface or
 * on empty space are dropped.
 */
#include "platform/picking/WorldPicking.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/picking/WorldPointerHandler.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerDispatch.h"
#include "platform/ui/UiSystem.h"
#include <vector>

namespace platform {

namespace {

// The ray is filled in even when nothing is hit, but stays as it was when there is no main camera.
bool CastFromCamera(Scene& scene, Vector2 pos, LayerMask layers, Ray& ray, RaycastHit& hit) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    ray = cam->ScreenPointToRay({pos.x, pos.y, 0});
    return Physics::Of(scene).Raycast(ray, hit, Physics::kInfinity, layers);
}

} // namespace

// The dispatcher's own answer is preferred; without one the interface is refreshed and tested
// directly. A scene with neither counts as uncovered.
bool WorldPicking::OverInterface(Vector2 pos) const {
    if (PointerDispatch* d = scene().FindSystem<PointerDispatch>()) return d->pointerOverUi();
    UiSystem* ui = scene().FindSystem<UiSystem>();
    if (!ui) return false;
    ui->Refresh();
    return ui->Raycast(pos) != nullptr;
}

void WorldPicking::OnPreUpdate() {
    const Input& in = Input::Current();
    Vector3 p3 = in.mousePosition();
    Vector2 pos{p3.x, p3.y};
    for (int button = 0; button < kButtons; ++button) {
        if (in.GetMouseButtonDown(button)) {
            if (presses_[button].target)
                Send(button, Phase::Release, pos); // a lost release ends the old press
            // The press frame sends no drag. If the button also went up within this frame, the
            // release below still follows the press.
            Begin(button, pos);
        } else if (in.GetMouseButton(button)) {
            Send(button, Phase::Drag, pos);
        }
        if (in.GetMouseButtonUp(button)) Send(button, Phase::Release, pos);
    }
}

SceneObject* WorldPicking::pressedObject(int button) const {
    return button >= 0 && button < kButtons ? presses_[button].target.Get() : nullptr;
}

void WorldPicking::Begin(int button, Vector2 pos) {
    // Cleared before the early returns, so that a press that picks nothing leaves no old target
    // for later drags.
    presses_[button] = Press{};
    if (OverInterface(pos)) return;
    Ray ray;
    RaycastHit hit;
    if (!CastFromCamera(scene(), pos, layers, ray, hit)) return;
    Press& p = presses_[button];
    p.target = Ref<SceneObject>(hit.collider->sceneObject());
    // Setting last to the same position makes the press event's delta zero.
    p.pressPosition = p.last = pos;
    p.pressPoint = hit.point;
    Send(button, Phase::Press, pos);
}

void WorldPicking::Send(int button, Phase phase, Vector2 pos) {
    Press& p = presses_[button];
    SceneObject* obj = p.target.Get();
    if (!obj) return;
    WorldPointerEvent e;
    e.button = button;
    e.position = pos;
    e.pressPosition = p.pressPosition;
    e.delta = pos - p.last;
    e.pressPoint = p.pressPoint;
    // The result is ignored on purpose: a drag or release is sent even when the pointer is over
    // nothing.
    CastFromCamera(scene(), pos, layers, e.ray, e.hit);
    p.last = pos;
    // Done before the handlers run, so pressedObject no longer reports this object during
    // OnPointerRelease.
    if (phase == Phase::Release) p.target.Reset();

    // Handlers are collected first because a callback may add or remove components, which would
    // upset a loop over the object's own list. Each is checked again just before its call, so one
    // handler can destroy or disable a later one.
    std::vector<Ref<Component>> handlers;
    for (auto& c : obj->components())
        if (c->IsAlive() && dynamic_cast<WorldPointerHandler*>(c.get())) handlers.emplace_back(c.get());
    for (auto& ref : handlers) {
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<WorldPointerHandler*>(c);
        switch (phase) {
        case Phase::Press:
            h->OnPointerPress(e);
            break;
        case Phase::Drag:
            h->OnPointerDrag(e);
            break;
        case Phase::Release:
            h->OnPointerRelease(e);
            break;
        }
    }
}

} // namespace platform
