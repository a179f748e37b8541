#pragma once
#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector2.h"
#include <string>
#include <vector>

namespace platform {

// The procedural shapes every mesh renderer draws (unit-sized, centred on the origin).
enum class PrimitiveKind { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

// A rectangle in screen pixels, origin at the bottom left, y up.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// One primitive to draw with its material's look.
struct MeshDraw {
    PrimitiveKind kind = PrimitiveKind::Box;
    Matrix4x4 world;
    Color color = Color::white();
    Vector2 textureOffset{0, 0}, textureScale{1, 1};
    int renderQueue = 2000; // 3000 and above: transparent, drawn after opaque, back to front
    bool lit = true;
    bool castsShadow = true;
};

// A line strip in world space (line renderers, debug shapes).
struct LineDraw {
    std::vector<Vector3> points;
    Color color = Color::white();
    float width = 0.05f; // world units
    bool loop = false;
    // Dashes: u runs 0 to 1 along the strip; a point is drawn where fract(u * scale.x + offset.x) < 0.5.
    bool dashed = false;
    Vector2 textureOffset{0, 0}, textureScale{1, 1};
    bool onTop =
        false; // drawn over every mesh of the scene (a guide that must not hide), under the interface
};

// A camera-facing square (particles).
struct BillboardDraw {
    Vector3 position;
    float size = 0.2f;
    float rotationDeg = 0;
    Color color = Color::white();
};

enum class UiFill { None, Horizontal, Vertical, Radial360 };
enum class TextAlign { Left, Center, Right };

// An interface rectangle: solid, rounded or one of the simple sprite looks, optionally partly filled.
struct UiRectDraw {
    ScreenRect rect;
    Color color = Color::white();
    float cornerRadius = 0; // pixels
    std::string look; // "" or "rect", "rounded", "circle", "ring", "coin", "gem", "diamond", "cube", ...
    UiFill fill = UiFill::None;
    float fillAmount = 1;
    float rotationDeg = 0;
};

struct UiTextDraw {
    std::string text; // UTF-8
    ScreenRect rect;  // box the text is aligned in
    float size = 24;  // pixel height of the font
    Color color = Color::white();
    TextAlign align = TextAlign::Center;
    bool bold = false;
    Color outline = Color::clear(); // drawn around the glyphs when alpha > 0
    bool shrinkToFit = false;       // drawn smaller when its widest line is wider than the rect
};

// An interface item in draw order: exactly one of rect or text is used.
struct UiDraw {
    bool isText = false;
    UiRectDraw rect;
    UiTextDraw text;
    bool clipped = false; // drawn only inside `clip` (a scroll view's viewport)
    ScreenRect clip;
};

struct CameraDraw {
    Matrix4x4 view, projection; // view looks along +z (left-handed)
    Vector3 position;
    Color clearColor = Color::FromHex(0x7fb2e5);
    bool orthographic = false;
};

// Everything one frame draws, gathered from the scene by the render model; a backend only reads it.
struct DrawList {
    int screenWidth = 540, screenHeight = 960;
    CameraDraw camera;
    Vector3 sunDirection = Vector3{0.35f, -1.0f, 0.45f}.Normalized();
    Color sunColor{1.0f, 0.96f, 0.88f};
    Color ambient{0.42f, 0.45f, 0.52f};
    std::vector<MeshDraw> meshes;
    std::vector<LineDraw> lines;
    std::vector<BillboardDraw> billboards;
    std::vector<UiDraw> ui; // world-space canvases projected to the screen first, then screen canvases
    std::vector<LineDraw> debugLines; // drawn on top, unlit
    std::vector<UiDraw> overlay;      // debug overlay, drawn last
};

} // namespace platform
