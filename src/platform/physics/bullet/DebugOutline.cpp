/*
 * Turns the colliders of a slot list into line segments and hands them one at a time to the
 * caller's sink. Colour comes from the slot's trigger flag and its body's state, geometry from the
 * slot's `view`, so the lines show what queries see and not the `world` shape kept for the
 * simulation.
 */
#include "platform/physics/bullet/DebugOutline.h"
#include "platform/core/Mathf.h"
#include <cmath>

namespace platform::detail {

namespace {

constexpr int kSegments = 24;

void Circle(const LineSink& line, Vector3 c, Vector3 u, Vector3 v, float r, Color col, float from = 0,
            float span = 2 * Mathf::PI) {
    // Neighbouring segments share an end angle, so the arc has no gaps. A full turn takes 15
    // degrees a segment, a half turn 7.5.
    for (int i = 0; i < kSegments; ++i) {
        float a0 = from + span * static_cast<float>(i) / kSegments;
        float a1 = from + span * static_cast<float>(i + 1) / kSegments;
        line(c + (u * std::cos(a0) + v * std::sin(a0)) * r, c + (u * std::cos(a1) + v * std::sin(a1)) * r,
             col);
    }
}

Color ColorOf(const ColliderSlot& s) {
    if (s.trigger) return Color::yellow();
    if (BodySlot* b = s.entry->body)
        return b->kinematic ? Color(0.3f, 0.55f, 1.0f)
                            : (b->body->isActive() ? Color::white() : Color::gray());
    return Color::green();
}

} // namespace

void DrawOutlines(const SlotList<ColliderSlot>& slots, const LineSink& line) {
    for (const ColliderSlot& s : slots) {
        const WorldShape& w = s.view;
        Color col = ColorOf(s);
        if (w.kind == ColliderShapeKind::Box) {
            Vector3 ex = w.axes[0] * w.halfExtents.x, ey = w.axes[1] * w.halfExtents.y,
                    ez = w.axes[2] * w.halfExtents.z;
            auto corner = [&](int i) {
                // Bits 0, 1 and 2 of i pick the side along x, y and z: corner 5 is +ex, -ey, +ez.
                return w.center + ex * ((i & 1) ? 1.f : -1.f) + ey * ((i & 2) ? 1.f : -1.f) +
                       ez * ((i & 4) ? 1.f : -1.f);
            };
            // Going only from a clear bit to a set one draws each of the 12 edges once: corner 0
            // starts three, corner 7 none.
            for (int i = 0; i < 8; ++i)
                for (int bit : {1, 2, 4})
                    if (!(i & bit)) line(corner(i), corner(i | bit), col);
        } else if (w.kind == ColliderShapeKind::Sphere) {
            Circle(line, w.center, w.axes[0], w.axes[1], w.radius, col);
            Circle(line, w.center, w.axes[1], w.axes[2], w.radius, col);
            Circle(line, w.center, w.axes[2], w.axes[0], w.radius, col);
        } else {
            Vector3 ax = w.axes[w.axis], u = w.axes[(w.axis + 1) % 3], v = w.axes[(w.axis + 2) % 3];
            Circle(line, w.segmentA, u, v, w.radius, col);
            Circle(line, w.segmentB, u, v, w.radius, col);
            for (Vector3 side : {u, -u, v, -v})
                line(w.segmentA + side * w.radius, w.segmentB + side * w.radius, col);
            // Angles 0 to PI keep the sine positive, so these arcs bulge along +ax at segmentB;
            // the next two start at PI and bulge the other way at segmentA.
            Circle(line, w.segmentB, u, ax, w.radius, col, 0, Mathf::PI);
            Circle(line, w.segmentB, v, ax, w.radius, col, 0, Mathf::PI);
            Circle(line, w.segmentA, u, ax, w.radius, col, Mathf::PI, Mathf::PI);
            Circle(line, w.segmentA, v, ax, w.radius, col, Mathf::PI, Mathf::PI);
        }
    }
}

} // namespace platform::detail
