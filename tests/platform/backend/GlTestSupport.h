#pragma once
// A hidden window and renderer for pixel tests of the window backend, and helpers to read the pixels.
#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/core/Quaternion.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace gltest {

using namespace platform;

// Skips the calling test when there is no display to open a window on.
#define TF_REQUIRE_DISPLAY()                                                                                 \
    do {                                                                                                     \
        const char* display = std::getenv("DISPLAY");                                                        \
        if (!display || !*display) GTEST_SKIP() << "no display (DISPLAY is unset); run under xvfb-run";      \
    } while (0)

// An offscreen 540 x 960 target with a renderer, shared by the tests of one program run.
struct GlTarget {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlRenderer> renderer;

    static GlTarget& Get() {
        static GlTarget t = [] {
            GlTarget g;
            SdlWindowOptions o;
            o.offscreen = true;
            o.vsync = false;
            std::string error;
            g.window = SdlWindow::Create(o, &error);
            EXPECT_TRUE(g.window) << error;
            if (g.window) {
                g.renderer = GlRenderer::Create({}, &error);
                EXPECT_TRUE(g.renderer) << error;
            }
            return g;
        }();
        return t;
    }

    Screenshot Draw(const DrawList& list) {
        window->MakeCurrent();
        if (window->width() != list.screenWidth || window->height() != list.screenHeight)
            window->SetSize(list.screenWidth, list.screenHeight);
        renderer->Render(list);
        return window->ReadPixels();
    }
};

// A list with a camera at `eye` looking at `target`, clear colour black.
inline DrawList SceneLookingAt(Vector3 eye, Vector3 target, int width = 540, int height = 960) {
    DrawList list;
    list.screenWidth = width;
    list.screenHeight = height;
    list.camera.position = eye;
    list.camera.view =
        Matrix4x4::TRS(eye, Quaternion::LookRotation((target - eye).Normalized()), Vector3::one()).Inverse();
    list.camera.projection =
        Matrix4x4::Perspective(50, static_cast<float>(width) / static_cast<float>(height), 0.3f, 100);
    list.camera.clearColor = Color::black();
    return list;
}

// Pixel column and row (from the top) where a world point lands.
struct PixelPos {
    int x, row;
};
inline PixelPos ToPixel(const DrawList& list, Vector3 world) {
    Vector3 ndc = list.camera.projection.MultiplyPoint(list.camera.view.MultiplyPoint(world));
    float x = (ndc.x * 0.5f + 0.5f) * static_cast<float>(list.screenWidth);
    float y = (ndc.y * 0.5f + 0.5f) * static_cast<float>(list.screenHeight);
    return {static_cast<int>(x), list.screenHeight - 1 - static_cast<int>(y)};
}

inline MeshDraw Mesh(PrimitiveKind kind, Vector3 position, Vector3 scale, Color color) {
    MeshDraw d;
    d.kind = kind;
    d.world = Matrix4x4::TRS(position, Quaternion::identity(), scale);
    d.color = color;
    return d;
}

inline UiDraw Rect(ScreenRect r, Color c, const std::string& look = "", float radius = 0) {
    UiDraw d;
    d.rect.rect = r;
    d.rect.color = c;
    d.rect.look = look;
    d.rect.cornerRadius = radius;
    return d;
}

inline UiDraw Text(const std::string& text, ScreenRect r, float size, Color c,
                   TextAlign align = TextAlign::Center) {
    UiDraw d;
    d.isText = true;
    d.text.text = text;
    d.text.rect = r;
    d.text.size = size;
    d.text.color = c;
    d.text.align = align;
    return d;
}

// Mean colour of the square of pixels of the given half size around a pixel.
inline Color MeanAround(const Screenshot& s, PixelPos p, int half = 2) {
    Color sum{0, 0, 0, 0};
    int n = 0;
    for (int r = p.row - half; r <= p.row + half; ++r)
        for (int x = p.x - half; x <= p.x + half; ++x)
            if (x >= 0 && r >= 0 && x < s.width && r < s.height) {
                sum = sum + s.PixelAt(x, r);
                ++n;
            }
    return n ? sum * (1.0f / static_cast<float>(n)) : sum;
}

inline float Luma(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Pixels of an interface rectangle (bottom-left origin, as UiRectDraw) that pass a test.
template <typename Pred>
int CountIn(const Screenshot& s, ScreenRect r, Pred pred) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            if (pred(s.PixelAt(x, s.height - 1 - y))) ++n;
    return n;
}

// The pixel at interface coordinates (bottom-left origin).
inline Color UiPixel(const Screenshot& s, float x, float y) {
    return s.PixelAt(static_cast<int>(x), s.height - 1 - static_cast<int>(y));
}

} // namespace gltest
