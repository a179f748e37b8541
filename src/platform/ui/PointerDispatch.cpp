/*
 * Turns the pointer's button and wheel state into events for interface handlers. A frame with
 * input refreshes the layout, finds the object under the pointer, then runs press or hold, release
 * and wheel in that order. Press picks a press target and a drag target by searching upwards from
 * the hit, and both last until release wherever the pointer goes, except that a drag by another
 * object drops the press target. The hover is cached by frame number, and a query made outside the
 * dispatch can fill that cache itself.
 */
#include "platform/ui/PointerDispatch.h"
#include "platform/core/Clock.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiPointerHandler.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

bool Handles(const SceneObject& obj, PointerEventType type) {
    for (auto& c : obj.components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        if (auto* h = dynamic_cast<UiPointerHandler*>(c.get()); h && h->HandlesPointerEvent(type))
            return true;
    }
    return false;
}

// The nearest object from start up through its parents with a handler for the event.
SceneObject* FindHandler(SceneObject* start, PointerEventType type) {
    // An inactive object, or one without an enabled handler for this event, is passed over and the
    // search goes on with its parent.
    for (SceneObject* o = start; o;
         o = o->transform().parent() ? &o->transform().parent()->sceneObject() : nullptr)
        if (o->IsAlive() && o->activeInHierarchy() && Handles(*o, type)) return o;
    return nullptr;
}

void Send(SceneObject* target, PointerEventType type, PointerEventData& data, SceneObject* hit) {
    if (!target || !target->IsAlive() || !target->activeInHierarchy()) return;
    data.hitObject = Ref<SceneObject>(hit);
    // Handlers are gathered as refs first, because a callback may add or destroy components while
    // the loop runs. Each one is checked again just before its call.
    std::vector<Ref<Component>> handlers;
    for (auto& c : target->components())
        if (c->IsAlive()) handlers.push_back(Ref<Component>(c.get()));
    for (auto& ref : handlers) {
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<UiPointerHandler*>(c);
        if (h && h->HandlesPointerEvent(type)) h->OnPointerEvent(type, data);
    }
}

// A single drag handler that declines the threshold turns it off for the whole object.
bool WantsThreshold(SceneObject& obj) {
    for (auto& c : obj.components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        auto* h = dynamic_cast<UiPointerHandler*>(c.get());
        if (h && h->HandlesPointerEvent(PointerEventType::Drag) && !h->UsesDragThreshold()) return false;
    }
    return true;
}

} // namespace

SceneObject* PointerDispatch::HitTest(Vector2 pos) const {
    UiSystem* ui = scene().FindSystem<UiSystem>();
    Graphic* g = ui ? ui->Raycast(pos) : nullptr;
    return g ? &g->sceneObject() : nullptr;
}

SceneObject* PointerDispatch::hoveredObject() const {
    int64_t frame = Clock::Current().frameCount();
    if (hoverFrame_ != frame) {
        // Asked before this frame's dispatch (a fixed update, a start): lay out now.
        if (UiSystem* ui = scene().FindSystem<UiSystem>()) ui->Refresh();
        Vector3 p = Input::Current().mousePosition();
        hovered_ = Ref<SceneObject>(HitTest({p.x, p.y}));
        hoverFrame_ = frame;
    }
    return hovered_.Get();
}

bool PointerDispatch::IsPointerOverUi() {
    SceneManager& sm = SceneManager::Current();
    if (!sm.hasActiveScene()) return false;
    PointerDispatch* d = sm.activeScene().FindSystem<PointerDispatch>();
    return d && d->pointerOverUi();
}

bool PointerDispatch::IsPressOnUi() {
    SceneManager& sm = SceneManager::Current();
    if (!sm.hasActiveScene()) return false;
    PointerDispatch* d = sm.activeScene().FindSystem<PointerDispatch>();
    return d && d->pressOnUi();
}

void PointerDispatch::OnPreUpdate() {
    const Input& in = Input::Current();
    Vector3 p3 = in.mousePosition();
    Vector2 pos{p3.x, p3.y};
    Vector2 wheel = in.mouseScrollDelta();
    if (!pressing_ && !in.GetMouseButtonDown(0) && !in.GetMouseButton(0) && !in.GetMouseButtonUp(0) &&
        wheel == Vector2{}) {
        // Nothing for the pointer to reach this frame: the interface is laid out before the draw as
        // always, and the hover is worked out (with a fresh layout) only if something asks for it.
        hoverFrame_ = -1;
        return;
    }
    if (UiSystem* ui = scene().FindSystem<UiSystem>()) ui->Refresh();
    hovered_ = Ref<SceneObject>(HitTest(pos));
    hoverFrame_ = Clock::Current().frameCount();

    if (in.GetMouseButtonDown(0)) {
        if (pressing_) Release(pos); // a lost release: end the old press first
        Press(pos, hovered_.Get());
    } else if (in.GetMouseButton(0)) {
        Hold(pos);
    }
    // Not an else branch: when the button goes down and up within one frame, both are handled
    // here, so a quick tap still clicks.
    if (in.GetMouseButtonUp(0)) Release(pos);
    if (wheel != Vector2{})
        if (SceneObject* target = FindHandler(hovered_.Get(), PointerEventType::Scroll)) {
            PointerEventData data;
            data.position = pos;
            data.scrollDelta = wheel;
            Send(target, PointerEventType::Scroll, data, hovered_.Get());
        }
}

void PointerDispatch::Press(Vector2 pos, SceneObject* hit) {
    // With no hit, pressing_ stays false, so Hold and Release do nothing for this press.
    if (hit) {
        // Set even when no handler turns up below, since the press still counts as being on the
        // interface for pressOnUi.
        pressing_ = true;
        press_ = PointerEventData{};
        press_.position = press_.pressPosition = pos;
        press_.eligibleForClick = true;
        SceneObject* target = FindHandler(hit, PointerEventType::PointerDown);
        // An element that takes only clicks becomes the press target too, so that Release can
        // match it. The PointerDown sent below then finds no handler on it.
        if (!target) target = FindHandler(hit, PointerEventType::PointerClick);
        press_.pressObject = Ref<SceneObject>(target);
        SceneObject* drag = FindHandler(hit, PointerEventType::Drag);
        if (!drag) drag = FindHandler(hit, PointerEventType::BeginDrag);
        dragTarget_ = Ref<SceneObject>(drag);
        dragThresholdOn_ = drag ? WantsThreshold(*drag) : true;
        Send(target, PointerEventType::PointerDown, press_, hit);
    }
}

void PointerDispatch::Hold(Vector2 pos) {
    if (pressing_) {
        // The delta covers the movement since the last position, while the threshold measures the
        // distance from where the press began. With a threshold of 10, three moves of 4 pixels in
        // one direction reach 4, 8 and 12, so the drag begins on the third with a delta of 4.
        press_.delta = pos - press_.position;
        press_.position = pos;
        bool moved = press_.delta != Vector2{};
        SceneObject* drag = dragTarget_.Get();
        if (drag && !press_.dragging && moved &&
            (!dragThresholdOn_ || Vector2::Distance(pos, press_.pressPosition) >= dragThreshold)) {
            press_.dragging = true;
            Send(drag, PointerEventType::BeginDrag, press_, hovered_.Get());
            // A drag taken by another object than the press cancels the press: no click.
            SceneObject* pressed = press_.pressObject.Get();
            if (pressed && pressed != drag) {
                Send(pressed, PointerEventType::PointerUp, press_, hovered_.Get());
                press_.eligibleForClick = false;
                // Without a press target, Release sends this object neither a second PointerUp nor
                // a click.
                press_.pressObject.Reset();
            }
        }
        // The frame that begins a drag sends Drag as well. The target is read from its ref again
        // because a BeginDrag callback may have destroyed it.
        if (press_.dragging && moved) Send(dragTarget_.Get(), PointerEventType::Drag, press_, hovered_.Get());
    }
}

void PointerDispatch::Release(Vector2 pos) {
    if (pressing_) {
        // Cleared before the events go out; the frame number set next keeps pressOnUi true for the
        // rest of this frame.
        pressing_ = false;
        releasedOnUi_ = Clock::Current().frameCount();
        press_.delta = pos - press_.position;
        press_.position = pos;
        SceneObject* hit = HitTest(pos);
        SceneObject* pressed = press_.pressObject.Get();
        Send(pressed, PointerEventType::PointerUp, press_, hit);
        // A click needs the release to resolve upwards to the same object as the press, so letting
        // go over a child of a button still counts and letting go elsewhere does not. A drag by
        // the pressed object itself does not cancel the click.
        if (pressed && press_.eligibleForClick && FindHandler(hit, PointerEventType::PointerClick) == pressed)
            Send(pressed, PointerEventType::PointerClick, press_, hit);
        if (press_.dragging) Send(dragTarget_.Get(), PointerEventType::EndDrag, press_, hit);
        press_ = PointerEventData{};
        dragTarget_.Reset();
    }
}

} // namespace platform
