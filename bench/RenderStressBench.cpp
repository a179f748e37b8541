// Frame cost of the window backend on a busy battle: 100 or 400 soldiers of ten primitives each, a ground
// plane, towers, particles, interface and text, at 540 x 960 and 1080 x 1920. Needs a display; run it as
//   xvfb-run -s "-screen 0 1080x1920x24" ./RenderStressBench [--offscreen] [--shots=DIR]
// --offscreen draws into an offscreen framebuffer instead of a window; --shots=DIR also writes one PNG
// per case.
#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/core/Quaternion.h"
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Set by main before the benchmarks run and read only when TargetOfSize opens a window; changing
// it later leaves an open window as it is.
bool gOffscreen = false;
// Empty means that no picture is written.
std::string gShots;

const Color kBlue = Color::FromHex(0x2f6df0);
const Color kBlueDark = Color::FromHex(0x1d3f9a);
const Color kRed = Color::FromHex(0xf0542a);
const Color kRedDark = Color::FromHex(0x9c2a14);
const Color kSkin = Color::FromHex(0xf2c9a0);
const Color kGun = Color::FromHex(0x35373d);

// Takes the scale before the rotation, unlike Matrix4x4::TRS, so that the many unrotated pieces
// can leave the rotation out.
Matrix4x4 Trs(Vector3 p, Vector3 s, Quaternion q = Quaternion::identity()) {
    return Matrix4x4::TRS(p, q, s);
}

// One soldier: ten primitives placed relative to its feet, facing +z.
struct Part {
    PrimitiveKind kind;
    Matrix4x4 local;
    // An index and not a Color because both sides share one parts list; Animate turns it into a
    // colour per soldier, and a value other than 0, 1 or 2 comes out as gun.
    int colour; // 0 side, 1 side dark, 2 skin, 3 gun
};

// Battle adds one mesh per entry in this order for each soldier, and Animate walks the meshes in
// the same order. The list must therefore stay unchanged once a Battle is built.
std::vector<Part> SoldierParts() {
    return {
        {PrimitiveKind::Cylinder, Trs({-0.1f, 0.13f, 0}, {0.13f, 0.13f, 0.13f}), 1},
        {PrimitiveKind::Cylinder, Trs({0.1f, 0.13f, 0}, {0.13f, 0.13f, 0.13f}), 1},
        {PrimitiveKind::Capsule, Trs({0, 0.52f, 0}, {0.38f, 0.27f, 0.3f}), 0},
        {PrimitiveKind::Cylinder, Trs({0, 0.4f, 0}, {0.39f, 0.025f, 0.31f}), 1},
        {PrimitiveKind::Sphere, Trs({0, 0.95f, 0}, {0.27f, 0.27f, 0.27f}), 2},
        {PrimitiveKind::Sphere, Trs({0, 1.02f, -0.01f}, {0.31f, 0.17f, 0.31f}), 1},
        {PrimitiveKind::Capsule, Trs({-0.23f, 0.56f, 0.05f}, {0.1f, 0.14f, 0.1f}), 0},
        {PrimitiveKind::Capsule, Trs({0.23f, 0.56f, 0.05f}, {0.1f, 0.14f, 0.1f}), 0},
        {PrimitiveKind::Box, Trs({0.16f, 0.58f, 0.24f}, {0.06f, 0.07f, 0.55f}), 3},
        {PrimitiveKind::Box, Trs({0, 0.58f, -0.19f}, {0.24f, 0.26f, 0.12f}), 1},
    };
}

// The position is where the soldier is based: Animate adds its offsets to it and never writes
// back. The phase, in radians from 0 to about 6.28, keeps soldiers from bobbing and swaying in
// step.
struct Soldier {
    Vector3 position;
    bool player;
    float phase;
};

// A lane battle as the render model would gather it.
struct Battle {
    DrawList list;
    std::vector<Part> parts = SoldierParts();
    std::vector<Soldier> soldiers;
    // From this index on, the mesh list holds soldiers only, one run of parts each. With ten
    // parts, part 3 of soldier 2 is at firstSoldierMesh + 23.
    size_t firstSoldierMesh = 0;

    // Builds the whole draw list once; afterwards only the soldiers' meshes change. The screen
    // size and camera come first because the gate labels in BuildInterface are projected through
    // them.
    Battle(int count, int width, int height) {
        list.screenWidth = width;
        list.screenHeight = height;
        Vector3 eye{0, 23, -9}, target{0, 0, 15};
        list.camera.position = eye;
        // The view matrix takes world points into the camera's space, so it is the inverse of the
        // matrix that places the camera at the eye, turned towards the target.
        list.camera.view =
            Matrix4x4::TRS(eye, Quaternion::LookRotation((target - eye).Normalized()), Vector3::one())
                .Inverse();
        list.camera.projection =
            Matrix4x4::Perspective(50, static_cast<float>(width) / static_cast<float>(height), 0.3f, 200);
        list.camera.clearColor = Color::FromHex(0x8cc4ec);

        // Returns a pointer into the mesh vector so that a caller can adjust the new entry. It
        // holds only until the next call, since push_back may move the elements; use it at once
        // and don't keep it.
        auto mesh = [&](PrimitiveKind k, Matrix4x4 m, Color c, bool shadow = true) {
            MeshDraw d;
            d.kind = k;
            d.world = m;
            d.color = c;
            d.castsShadow = shadow;
            list.meshes.push_back(d);
            return &list.meshes.back();
        };
        // Ground: grass with a faint tile pattern, sand verges, a darker trench, a river with a bridge.
        mesh(PrimitiveKind::Plane, Trs({0, 0, 18}, {1.4f, 1, 6}), Color::FromHex(0x7dba55), false)
            ->textureScale = {14, 60};
        // The verges lie 0.01 below the grass, so the planes don't share a depth and flicker where
        // they meet.
        mesh(PrimitiveKind::Plane, Trs({-13, -0.01f, 18}, {1.2f, 1, 6}), Color::FromHex(0xd9c48f), false);
        mesh(PrimitiveKind::Plane, Trs({13, -0.01f, 18}, {1.2f, 1, 6}), Color::FromHex(0xd9c48f), false);
        mesh(PrimitiveKind::Box, Trs({0, 0.01f, 11}, {14, 0.04f, 1.2f}), Color::FromHex(0x5b7a3c), false);
        mesh(PrimitiveKind::Box, Trs({0, 0.01f, 21}, {14, 0.04f, 2.5f}), Color::FromHex(0x3d8fd6), false);
        mesh(PrimitiveKind::Box, Trs({0, 0.12f, 21}, {3, 0.2f, 3.2f}), Color::FromHex(0x8a5a32));
        // Towers with roofs and flags.
        for (int side = 0; side < 2; ++side) {
            float z = side == 0 ? -1.5f : 40.0f;
            Color c = side == 0 ? kBlue : kRed;
            mesh(PrimitiveKind::Cylinder, Trs({0, 2.2f, z}, {3.2f, 2.2f, 3.2f}), Color::FromHex(0xc9c2b4));
            mesh(PrimitiveKind::Cylinder, Trs({0, 4.5f, z}, {3.6f, 0.15f, 3.6f}), c);
            mesh(PrimitiveKind::Cone, Trs({0, 5.9f, z}, {3.8f, 2.6f, 3.8f}), c);
            mesh(PrimitiveKind::Cylinder, Trs({0, 8.0f, z}, {0.08f, 1.0f, 0.08f}), kGun);
            mesh(PrimitiveKind::Box, Trs({0.5f, 8.6f, z}, {1.0f, 0.6f, 0.05f}), c);
            // Steps from -1 straight to 1, giving a pair of pieces mirrored in x: at -1.65 turned
            // by -35 degrees and at 1.65 turned by 35.
            for (int b = -1; b <= 1; b += 2)
                mesh(
                    PrimitiveKind::Box,
                    Trs({b * 1.65f, 2.4f, z - 1.2f}, {0.05f, 1.6f, 0.7f}, Quaternion::Euler(0, b * 35.0f, 0)),
                    c);
        }
        // Gates: a green Plus arch and a violet Power arch.
        for (int g = 0; g < 2; ++g) {
            float x = g == 0 ? -3.2f : 3.2f;
            Color c = g == 0 ? Color::FromHex(0x3ccf5a) : Color::FromHex(0x9a4fe0);
            mesh(PrimitiveKind::Box, Trs({x - 1.4f, 1.1f, 6}, {0.3f, 2.2f, 0.3f}), c);
            mesh(PrimitiveKind::Box, Trs({x + 1.4f, 1.1f, 6}, {0.3f, 2.2f, 0.3f}), c);
            // The changes below must come before the next mesh call, which may invalidate this
            // pointer.
            MeshDraw* panel = mesh(PrimitiveKind::Box, Trs({x, 1.9f, 6}, {2.5f, 1.2f, 0.1f}), c);
            panel->color.a = 0.6f;
            panel->renderQueue = 3000;
            panel->castsShadow = false;
        }
        // Rocks and crates beside the lane.
        for (int i = 0; i < 10; ++i) {
            // The rocks run from z = 2 to z = 38 and change sides each time. The crate goes on the
            // opposite side, slightly nearer the lane: for i = 1 the rock is at x = 7.3 and the
            // crate at about -6.79.
            float z = 2.0f + static_cast<float>(i) * 4.0f;
            float x = (i % 2 ? 7.3f : -7.3f);
            mesh(PrimitiveKind::Sphere, Trs({x, 0.3f, z}, {1.1f, 0.7f, 0.9f}), Color::FromHex(0x9a9890));
            mesh(PrimitiveKind::Box,
                 Trs({-x * 0.93f, 0.35f, z + 1.5f}, {0.7f, 0.7f, 0.7f}, Quaternion::Euler(0, 20.0f * i, 0)),
                 Color::FromHex(0xb98549));
        }

        // Taken after the last piece of scenery. A mesh added between here and the soldier loop
        // would be overwritten by Animate as if it were a soldier's part, and would shift the
        // parts after it.
        firstSoldierMesh = list.meshes.size();
        // A fixed seed gives the same battle on each run, so timings and pictures can be compared.
        uint32_t seed = 12345;
        auto rnd = [&]() {
            // Relies on unsigned arithmetic wrapping, which takes the result modulo 2^32.
            seed = seed * 1664525u + 1013904223u;
            // Dropping the low 8 bits leaves 24, which a float holds exactly. The largest result
            // is 16777215 / 16777216, so 1 is never reached.
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < count; ++i) {
            bool player = i % 2 == 0;
            // The player's side stands at z from 3 to 22 and the other from 20 to 37, so the
            // fronts overlap between 20 and 22.
            float z = player ? 3.0f + rnd() * 19.0f : 20.0f + rnd() * 17.0f;
            // Braces evaluate their elements from left to right, so x is drawn before the phase.
            // Changing the order or number of draws changes the whole layout after it.
            soldiers.push_back({{-6.0f + rnd() * 12.0f, 0, z}, player, rnd() * 6.28f});
            for (const Part& p : parts)
                mesh(p.kind, p.local, Color::white());
        }
        // The soldier meshes added above are still white and placed around the origin; this gives
        // them their world matrices and colours.
        Animate(0);

        // Particles: two explosions.
        for (int i = 0; i < 40; ++i) {
            BillboardDraw b;
            // Steps of 0.7 radians, about 40 degrees, spread the billboards round the centre while
            // they rise and grow: the last one, i = 39, is at height 2.55 with size 1.67.
            float a = static_cast<float>(i) * 0.7f;
            b.position = Vector3{std::cos(a) * (0.3f + 0.04f * i), 0.6f + 0.05f * i, 20 + std::sin(a) * 0.6f};
            b.size = 0.5f + 0.03f * i;
            b.color = i % 3 ? Color(1.0f, 0.62f, 0.15f, 0.8f) : Color(1.0f, 0.9f, 0.5f, 0.9f);
            list.billboards.push_back(b);
        }
        LineDraw trail;
        // Seventeen points make sixteen segments. The term t * (1 - t) is zero at both ends and
        // 0.25 in the middle, so the arc starts and ends at height 0.3 and peaks at 1.8.
        for (int i = 0; i <= 16; ++i) {
            float t = static_cast<float>(i) / 16.0f;
            trail.points.push_back({4.0f - t * 6.0f, 0.3f + 6.0f * t * (1 - t), 30.0f - t * 9.0f});
        }
        trail.color = Color(1, 1, 1, 0.8f);
        trail.width = 0.08f;
        list.lines.push_back(trail);

        BuildInterface();
    }

    // Computes each pose from the absolute time and not from the previous frame, so no error
    // builds up and the same time gives the same picture. It overwrites existing meshes and adds
    // none, which keeps the load constant over the run.
    void Animate(float time) {
        size_t m = firstSoldierMesh;
        for (Soldier& s : soldiers) {
            // The absolute value makes two hops of each sine period and keeps the feet from
            // sinking below the base position; a hop is at most 0.06 high.
            float bob = std::fabs(std::sin(time * 8.0f + s.phase)) * 0.06f;
            // Each side advances at 0.4 units a second for 4 seconds, then jumps back by 1.6. The
            // soldiers keep moving without ever leaving their part of the field.
            Vector3 at = s.position + Vector3{std::sin(time + s.phase) * 0.3f, bob,
                                              (s.player ? 1.0f : -1.0f) * std::fmod(time, 4.0f) * 0.4f};
            // The parts face +z, so soldiers of the other side are turned by 180 degrees to face
            // the player's.
            Matrix4x4 root =
                Matrix4x4::TRS(at, Quaternion::Euler(0, s.player ? 0.0f : 180.0f, 0), Vector3::one());
            for (const Part& p : parts) {
                MeshDraw& d = list.meshes[m++];
                // The part's own placement applies first and the soldier's second; swapped, the
                // part's scale would also stretch the soldier's position.
                d.world = root * p.local;
                switch (p.colour) {
                case 0:
                    d.color = s.player ? kBlue : kRed;
                    break;
                case 1:
                    d.color = s.player ? kBlueDark : kRedDark;
                    break;
                case 2:
                    d.color = kSkin;
                    break;
                default:
                    d.color = kGun;
                    break;
                }
            }
        }
    }

    // The battle screen's interface, laid out on a 540 x 960 reference and scaled to the screen.
    void BuildInterface() {
        // One factor, taken from the width, serves both axes. That fits because the benchmark's
        // heights are 16/9 of the width: 1080 x 1920 gives 2, and the reference height of 960
        // becomes 1920.
        float s = static_cast<float>(list.screenWidth) / 540.0f;
        // Takes reference units and scales position, size and corner radius to pixels. The amount
        // is a fraction and stays unscaled.
        auto rect = [&](float x, float y, float w, float h, Color c, const char* look, float radius = 0,
                        UiFill fill = UiFill::None, float amount = 1) {
            UiDraw d;
            d.rect.rect = {x * s, y * s, w * s, h * s};
            d.rect.color = c;
            d.rect.look = look;
            d.rect.cornerRadius = radius * s;
            d.rect.fill = fill;
            d.rect.fillAmount = amount;
            list.ui.push_back(d);
        };
        // The letter size scales with its box, so text covers the same share of the screen at both
        // resolutions.
        auto text = [&](const char* t, float x, float y, float w, float h, float size, Color c, TextAlign a,
                        bool outline = true) {
            UiDraw d;
            d.isText = true;
            d.text.text = std::string(t);
            d.text.rect = {x * s, y * s, w * s, h * s};
            d.text.size = size * s;
            d.text.color = c;
            d.text.align = a;
            d.text.bold = true;
            d.text.outline = outline ? Color(0.05f, 0.08f, 0.15f, 0.85f) : Color::clear();
            list.ui.push_back(d);
        };
        // The reference's upper edge. Coordinates grow upwards, so the top bar subtracts from this
        // and the spawn bar counts up from 0.
        float top = 960;
        // Top bar: currencies and level.
        rect(12, top - 62, 170, 48, Color(0.05f, 0.1f, 0.2f, 0.55f), "rounded", 24);
        rect(16, top - 58, 40, 40, Color::white(), "coin");
        text("1,250", 62, top - 62, 112, 48, 30, Color::white(), TextAlign::Left);
        rect(358, top - 62, 170, 48, Color(0.05f, 0.1f, 0.2f, 0.55f), "rounded", 24);
        rect(362, top - 58, 40, 40, Color::white(), "gem");
        text("35", 408, top - 62, 112, 48, 30, Color::white(), TextAlign::Left);
        text("LEVEL 3", 170, top - 120, 200, 56, 44, Color::white(), TextAlign::Center);
        // Tower health bars.
        rect(170, top - 150, 200, 16, Color(0.1f, 0.1f, 0.1f, 0.6f), "rounded", 8);
        // Inset by 2 units on each side of the bar behind it, which is why it starts at 172 and is
        // 196 wide.
        rect(172, top - 148, 196, 12, kRed, "rounded", 6, UiFill::Horizontal, 0.7f);
        // Gate values over the arches, as projected world text.
        for (int g = 0; g < 2; ++g) {
            Vector3 p = list.camera.projection.MultiplyPoint(
                list.camera.view.MultiplyPoint({g == 0 ? -3.2f : 3.2f, 2.0f, 6}));
            // Projected coordinates run from -1 to 1 across the screen. They are mapped to
            // reference units and not to pixels because text() scales them itself: a projected x
            // of 0 becomes 270.
            float x = (p.x * 0.5f + 0.5f) * 540, y = (p.y * 0.5f + 0.5f) * 960;
            text(g == 0 ? "+4" : "x2", x - 60, y - 30, 120, 60, 46, Color::white(), TextAlign::Center);
        }
        // Spawn bar: four cards with price, one cooling down, one locked, upgrade arrows.
        rect(10, 10, 520, 150, Color(0.05f, 0.1f, 0.2f, 0.6f), "rounded", 22);
        const char* looks[] = {"star", "heart", "cube", "diamond"};
        const char* prices[] = {"FREE", "50", "120", "300"};
        for (int i = 0; i < 4; ++i) {
            // Cards are 112 wide and start 128 apart, leaving gaps of 16. The fourth starts at 406
            // and ends at 518, inside the panel's right edge at 530.
            float x = 22 + i * 128.0f;
            rect(x, 22, 112, 126, i == 0 ? Color::FromHex(0x3ccf5a) : Color::FromHex(0x3a78e8), "rounded",
                 16);
            rect(x + 28, 66, 56, 56, i == 1 ? Color::FromHex(0xff5a6e) : Color::FromHex(0xffd84a), looks[i]);
            text(prices[i], x, 26, 112, 36, 26, Color::white(), TextAlign::Center);
            // The dark cover is added after the card and its icon because it has to lie over them;
            // 0.35 is the share of the circle it fills.
            if (i == 2) rect(x, 22, 112, 126, Color(0, 0, 0, 0.5f), "rounded", 16, UiFill::Radial360, 0.35f);
            if (i == 3) {
                rect(x, 22, 112, 126, Color(0.1f, 0.1f, 0.1f, 0.55f), "rounded", 16);
                rect(x + 36, 70, 40, 48, Color::FromHex(0xe8e8e8), "lock");
            }
            if (i < 2) rect(x + 82, 118, 24, 26, Color::FromHex(0x7cff6a), "arrow");
        }
        rect(22, 168, 496, 14, Color(0.1f, 0.1f, 0.1f, 0.6f), "rounded", 7);
        rect(24, 170, 492, 10, Color::FromHex(0xffd84a), "rounded", 5, UiFill::Horizontal, 0.45f);
        rect(470, 196, 50, 50, Color::white(), "ring");
        rect(470, 196, 50, 50, Color::FromHex(0x7cff6a), "circle", 0, UiFill::Radial360, 0.6f);
    }
};

// Members are destroyed in reverse order, so the renderer goes before the window it draws into.
// Keep the window declared first.
struct Target {
    int width = 0, height = 0;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
};

// Keeps one window and renderer alive between calls, since the benchmark library may call
// BM_RenderBattle several times for one case while it settles the iteration count. Only a new size
// opens a new window, and references returned earlier then see the new contents.
Target& TargetOfSize(int width, int height) {
    static Target t;
    if (t.width == width && t.height == height && t.renderer) return t;
    // The renderer is released while its window still exists; only then can the window go.
    t.renderer.reset();
    t.window.reset();
    SdlWindowOptions o;
    o.width = width;
    o.height = height;
    // With vsync on, swapping would wait for the display and the times would show its refresh rate
    // instead of the cost of drawing.
    o.vsync = false;
    o.offscreen = gOffscreen;
    o.resizable = false;
    std::string error;
    t.window = SdlWindow::Create(o, &error);
    // Tried only once there is a window, so the single check on the renderer below covers both
    // failures and the error text belongs to the step that failed.
    if (t.window) t.renderer = GlRenderer::Create({}, &error);
    t.width = width;
    t.height = height;
    if (!t.renderer) {
        std::fprintf(stderr, "RenderStressBench: %s\n", error.c_str());
        // Ends the whole process, not just this case, with the same status main returns when no
        // display is set.
        std::exit(0);
    }
    return t;
}

void BM_RenderBattle(benchmark::State& state) {
    int soldiers = static_cast<int>(state.range(0));
    // Integer arithmetic, exact for the widths registered below: 540 gives 960 and 1080 gives
    // 1920.
    int width = static_cast<int>(state.range(1)), height = width * 16 / 9;
    Target& t = TargetOfSize(width, height);
    // The window can come out at another size than requested; measuring it would file the result
    // under the wrong width. After SkipWithError the timed loop must not run, hence the return.
    if (t.window->width() != width || t.window->height() != height) {
        state.SkipWithError("the display is smaller than the window; start Xvfb with -screen 0 1080x1920x24");
        return;
    }
    Battle battle(soldiers, width, height);
    float time = 0;
    for (auto _ : state) {
        // Advances by a fixed 1/60 s however long the frame took, so fast and slow machines draw
        // the same sequence of poses.
        time += 1.0f / 60.0f;
        battle.Animate(time);
        t.renderer->Render(battle.list);
        // OpenGL may queue commands and return before they are carried out; finishing here counts
        // the drawing itself in the frame's time.
        t.renderer->Finish();
        t.window->SwapBuffers();
        t.window->PollEvents();
    }
    // Read before the extra render for the picture, so the counters come from the measured frames.
    const RenderStats& st = t.renderer->stats();
    state.counters["drawCalls"] = st.drawCalls;
    state.counters["meshes"] = st.meshInstances;
    state.counters["glyphs"] = st.glyphs;
    state.counters["vertices"] = st.vertices;
    state.counters["triangles"] = st.triangles;
    if (!gShots.empty()) {
        // Draws once more because the back buffer's contents are undefined after a swap. The
        // picture is saved without swapping, under a name such as battle_400_1080x1920.png, and a
        // repeated call for the same case reuses that name.
        t.renderer->Render(battle.list);
        std::string path = gShots + "/battle_" + std::to_string(soldiers) + "_" + std::to_string(width) +
                           "x" + std::to_string(height) + ".png";
        t.window->SavePng(path);
    }
}

} // namespace

// Real time is used because time spent waiting for the graphics side does not show up as this
// process's CPU time.
BENCHMARK(BM_RenderBattle)
    ->ArgNames({"soldiers", "width"})
    ->Args({100, 540})
    ->Args({400, 540})
    ->Args({100, 1080})
    ->Args({400, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// A main of its own, in place of the library's, so that the two options of this program can be
// taken out before the library parses the rest.
int main(int argc, char** argv) {
    std::vector<char*> rest;
    // Starts at 0 to keep the program's name as the first element, where Initialize expects it.
    for (int i = 0; i < argc; ++i) {
        // The prefix "--shots=" is 8 characters long, so argv[i] + 8 is the folder's name.
        if (std::strcmp(argv[i], "--offscreen") == 0)
            gOffscreen = true;
        else if (std::strncmp(argv[i], "--shots=", 8) == 0)
            gShots = argv[i] + 8;
        else
            rest.push_back(argv[i]);
    }
    // An empty value counts as unset. The check comes before anything opens a window and applies
    // to --offscreen as well.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::printf("RenderStressBench: no display (DISPLAY is unset); run it under xvfb-run -s \"-screen 0 "
                    "1080x1920x24\"\n");
        return 0;
    }
    int n = static_cast<int>(rest.size());
    // Removes the options it recognises from the array and lowers n to match; arguments left over
    // are ignored.
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
