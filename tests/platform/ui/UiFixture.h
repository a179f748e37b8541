/*
 * Builds small interface trees in a test's scene and drives them through the engine's input queue.
 * A tree starts with a canvas; rects hang from its transform or from each other, and the test adds
 * the components it needs. Layout and input take effect as frames run, so a fixture runs a frame
 * once its tree stands. Each pointer helper queues its event and then runs a frame, so the
 * reaction can be checked as soon as the helper returns.
 */
#pragma once
#include "platform/core/Screen.h"
#include "platform/input/InputEvent.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include <string>

// An engine with a portrait screen of 1080 x 1920, helpers to build interface trees and to drive the
// pointer. The size goes with the test's engine.
class UiTest : public EngineTest {
protected:
    UiTest() { platform::Screen::SetSize(1080, 1920); }
    // Runs after a derived fixture's members are gone but before the base fixture's destructor, so
    // whatever is unloaded here must not call back into the test.
    ~UiTest() override { engine.scenes().Unload(); }

    // The default reference equals the fixture's screen, so one canvas unit is one pixel. On a
    // screen of 540 x 960 the same canvas gives half a pixel per unit.
    platform::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0,
                                 platform::Vector2 reference = {1080, 1920}, float match = 0) {
        platform::SceneObject& o = scene().CreateObject(name);
        auto& canvas = o.AddComponent<platform::Canvas>();
        canvas.sortingOrder = sortingOrder;
        auto& scaler = o.AddComponent<platform::CanvasScaler>();
        scaler.referenceResolution = reference;
        scaler.matchWidthOrHeight = match;
        return canvas;
    }

    // sizeDelta adds to the span between the anchors: {0, 1} to {1, 1} with {0, 2000} is as wide
    // as the parent and 2000 high.
    platform::RectLayout& MakeRect(platform::Transform& parent, const std::string& name,
                                   platform::Vector2 anchorMin, platform::Vector2 anchorMax,
                                   platform::Vector2 pivot, platform::Vector2 position,
                                   platform::Vector2 sizeDelta) {
        platform::SceneObject& o = scene().CreateObject(name, &parent);
        auto& r = o.AddComponent<platform::RectLayout>();
        r.SetAnchors(anchorMin, anchorMax);
        r.SetPivot(pivot);
        r.SetSizeDelta(sizeDelta);
        r.SetAnchoredPosition(position);
        return r;
    }
    // A centred rect of the given size at a canvas point.
    platform::RectLayout& MakeBox(platform::Transform& parent, const std::string& name,
                                  platform::Vector2 position, platform::Vector2 size) {
        return MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    }

    platform::Camera& MakeMainCamera(platform::Vector3 position, platform::Vector3 euler = {}) {
        platform::SceneObject& o = scene().CreateObject("Main Camera");
        o.SetTag("MainCamera");
        o.transform().SetPositionAndRotation(position, platform::Quaternion::Euler(euler));
        return o.AddComponent<platform::Camera>();
    }

    // Queues without running a frame. For a wheel event the tests pass the notches as y; the
    // pointer stays where the last move put it.
    void Push(platform::InputEvent::Type type, float x, float y) {
        platform::InputEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        engine.inputQueue().Push(e);
    }
    // Each runs one frame.
    void Down(float x, float y) {
        Push(platform::InputEvent::Type::PointerDown, x, y);
        Frames(1);
    }
    void MoveTo(float x, float y) {
        Push(platform::InputEvent::Type::PointerMove, x, y);
        Frames(1);
    }
    void Up(float x, float y) {
        Push(platform::InputEvent::Type::PointerUp, x, y);
        Frames(1);
    }
    void Tap(float x, float y) {
        Down(x, y);
        Up(x, y);
    }
};

// Screen-rect comparisons to a small fraction of a pixel.
inline void ExpectRectNear(const platform::Rect& got, const platform::Rect& want, float tol = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.width, want.width, tol);
    EXPECT_NEAR(got.height, want.height, tol);
}
