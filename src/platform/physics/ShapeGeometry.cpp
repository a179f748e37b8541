/*
 * Places collider shapes in world space and answers closest point, containment, overlap and ray
 * questions about them. WorldShape::Make and WorldShape::Box fill in the values that the other
 * methods read, so a shape has to come from one of them first. A box is kept as centre, axes and
 * half extents; spheres and capsules share one form, a segment with a radius, where a sphere's
 * segment has no length. That is why most methods have one branch for boxes and one for the other
 * two.
 */
#include "platform/physics/ShapeGeometry.h"
#include "platform/scene/Transform.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::detail {

namespace {

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len2 = ab.SqrMagnitude();
    // A sphere's segment has equal ends; returning here avoids dividing by zero.
    if (len2 <= 0.0f) return a;
    // t is the position along the segment, held to its ends: from x = 0 to x = 4, a point at x = 6
    // gives 24 / 16 = 1.5, clamped to 1, which is b.
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Squared distance from a point to the box [-h, h] (box space).
float SqDistToLocalBox(Vector3 p, Vector3 h) {
    float d = 0;
    for (int i = 0; i < 3; ++i) {
        float v = p[i], e = h[i];
        // Only the part outside the box counts on each axis: with h = (1, 1, 1), the point (3, 0,
        // -2) gives 4 + 0 + 1 = 5.
        if (v < -e) d += (v + e) * (v + e);
        if (v > e) d += (v - e) * (v - e);
    }
    return d;
}

// Is the segment ab (box space) within distance r of the box [-h, h]? The distance along the segment is a
// convex function, so a golden-section search finds its minimum.
bool SegmentNearLocalBox(Vector3 a, Vector3 b, Vector3 h, float r) {
    float r2 = r * r;
    for (int i = 0; i < 3; ++i) {
        float lo = std::min(a[i], b[i]), hi = std::max(a[i], b[i]);
        // A cheap way out: if the segment's range on one axis misses the box grown by r, no point
        // of it can be within r.
        if (lo > h[i] + r || hi < -h[i] - r) return false;
    }
    Vector3 ab = b - a;
    auto f = [&](float t) { return SqDistToLocalBox(a + ab * t, h); };
    // The ends are tested first because the search below samples only inner points.
    if (f(0) <= r2 || f(1) <= r2) return true;
    // With this ratio one of the two inner samples can be reused after each cut, so a round costs
    // one evaluation of f. 32 rounds shrink the interval to about 2e-7 of the segment.
    constexpr float kInvPhi = 0.6180339887f;
    float lo = 0, hi = 1;
    float x1 = hi - (hi - lo) * kInvPhi, x2 = lo + (hi - lo) * kInvPhi;
    float f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 32; ++i) {
        if (f1 <= r2 || f2 <= r2) return true;
        // As f is convex, a smaller value at x1 means a minimum lies below x2, so the part above
        // x2 is dropped; otherwise the part below x1 goes.
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - (hi - lo) * kInvPhi;
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + (hi - lo) * kInvPhi;
            f2 = f(x2);
        }
    }
    return std::min(f1, f2) <= r2;
}

// Solves for the first t where the ray meets the sphere. d must have unit length, because the
// quadratic's leading factor is taken as 1. From (0, 0, -5) along +z to a unit sphere at the
// origin: b = -5, cc = 24, disc = 1, t = 4.
bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float& t) {
    Vector3 m = o - c;
    float b = Vector3::Dot(m, d);
    float cc = Vector3::Dot(m, m) - r * r;
    // The origin is outside and the ray points away from the centre.
    if (cc > 0 && b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

// The columns of the rotation's matrix: where it takes x, y and z.
void Axes(Quaternion q, Vector3 out[3]) {
    // These formulas hold for a unit quaternion only.
    float x = q.x, y = q.y, z = q.z, w = q.w;
    out[0] = {1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)};
    out[1] = {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)};
    out[2] = {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)};
}

} // namespace

WorldShape WorldShape::Box(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
    WorldShape w;
    w.kind = ColliderShapeKind::Box;
    w.center = center;
    w.rotation = rotation;
    Axes(rotation, w.axes);
    // Negative sizes count as positive; the clamp in ClosestPoint needs -h <= h.
    w.halfExtents = Abs(halfExtents);
    // Absolute axis components add up to the reach along each world axis. Half extents (2, 1, 1)
    // turned 90 degrees about z give e = (1, 2, 1).
    Vector3 e = Abs(w.axes[0]) * w.halfExtents.x + Abs(w.axes[1]) * w.halfExtents.y +
                Abs(w.axes[2]) * w.halfExtents.z;
    w.aabbMin = center - e;
    w.aabbMax = center + e;
    return w;
}

WorldShape WorldShape::Make(const ColliderShape& s, const Transform& t) {
    Vector3 scale = Abs(t.lossyScale());
    Vector3 center = t.TransformPoint(s.center);
    Quaternion rot = t.rotation();
    if (s.kind == ColliderShapeKind::Box) return Box(center, rot, Vector3::Scale(Abs(s.size), scale) * 0.5f);
    WorldShape w;
    w.kind = s.kind;
    w.center = center;
    w.rotation = rot;
    Axes(rot, w.axes);
    float r = std::max(0.0f, s.radius);
    if (s.kind == ColliderShapeKind::Sphere) {
        // A sphere stays a sphere under uneven scale and takes the largest factor: radius 0.5 with
        // scale (1, 2, 3) becomes 1.5.
        w.radius = r * std::max({scale.x, scale.y, scale.z});
        w.segmentA = w.segmentB = center;
    } else {
        // The axis is used as an index below, so other values are pulled into 0 to 2.
        w.axis = std::clamp(s.direction, 0, 2);
        float along = scale[w.axis];
        float across = std::max(scale[(w.axis + 1) % 3], scale[(w.axis + 2) % 3]);
        w.radius = r * across;
        // The caps are taken off the half height: height 2 and radius 0.5 at scale 1 leave 0.5,
        // while height 0.5 would give -0.25 and becomes 0, a sphere.
        w.halfSegment = std::max(0.0f, std::max(0.0f, s.height) * along * 0.5f - w.radius);
        w.segmentA = center - w.axes[w.axis] * w.halfSegment;
        w.segmentB = center + w.axes[w.axis] * w.halfSegment;
    }
    Vector3 rr{w.radius, w.radius, w.radius};
    w.aabbMin = Vector3::Min(w.segmentA, w.segmentB) - rr;
    w.aabbMax = Vector3::Max(w.segmentA, w.segmentB) + rr;
    return w;
}

Vector3 WorldShape::ClosestPoint(Vector3 p) const {
    if (kind == ColliderShapeKind::Box) {
        Vector3 d = p - center;
        Vector3 q = center;
        for (int i = 0; i < 3; ++i) {
            // Clamping the point's coordinate on each box axis leaves inner points in place, up to
            // rounding, and moves outer ones to the surface.
            float v = std::clamp(Vector3::Dot(d, axes[i]), -halfExtents[i], halfExtents[i]);
            q += axes[i] * v;
        }
        return q;
    }
    Vector3 q = ClosestOnSegment(p, segmentA, segmentB);
    Vector3 v = p - q;
    float m = v.Magnitude();
    // Also covers p on the segment itself, where m is 0 and the division below would fail.
    if (m <= radius) return p;
    return q + v * (radius / m);
}

bool WorldShape::Contains(Vector3 p) const {
    if (kind == ColliderShapeKind::Box) {
        Vector3 d = p - center;
        for (int i = 0; i < 3; ++i)
            if (std::fabs(Vector3::Dot(d, axes[i])) > halfExtents[i]) return false;
        return true;
    }
    // Squared lengths save the square root; a point exactly on the surface counts as inside.
    return (p - ClosestOnSegment(p, segmentA, segmentB)).SqrMagnitude() <= radius * radius;
}

bool WorldShape::OverlapsSphere(Vector3 c, float r) const {
    if (kind == ColliderShapeKind::Box) {
        Vector3 d = c - center;
        Vector3 local{Vector3::Dot(d, axes[0]), Vector3::Dot(d, axes[1]), Vector3::Dot(d, axes[2])};
        return SqDistToLocalBox(local, halfExtents) <= r * r;
    }
    float reach = r + radius;
    return (c - ClosestOnSegment(c, segmentA, segmentB)).SqrMagnitude() <= reach * reach;
}

// b must be a box, since its axes and half extents are used whatever the kind of this shape.
bool WorldShape::OverlapsBox(const WorldShape& b) const {
    if (kind == ColliderShapeKind::Sphere) return b.OverlapsSphere(center, radius);
    if (kind == ColliderShapeKind::Capsule) {
        auto local = [&](Vector3 p) {
            Vector3 d = p - b.center;
            return Vector3{Vector3::Dot(d, b.axes[0]), Vector3::Dot(d, b.axes[1]),
                           Vector3::Dot(d, b.axes[2])};
        };
        return SegmentNearLocalBox(local(segmentA), local(segmentB), b.halfExtents, radius);
    }
    // Separating axes of two oriented boxes: 3 + 3 face normals and 9 edge cross products.
    const WorldShape& a = *this;
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(a.axes[i], b.axes[j]);
            // Two nearly parallel edges have a cross product near zero, where rounding could fake
            // a gap. The small addition makes the test lean towards overlap.
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    Vector3 tw = b.center - a.center;
    float t[3] = {Vector3::Dot(tw, a.axes[0]), Vector3::Dot(tw, a.axes[1]), Vector3::Dot(tw, a.axes[2])};
    const Vector3& ae = a.halfExtents;
    const Vector3& be = b.halfExtents;
    for (int i = 0; i < 3; ++i) {
        float rb = be[0] * AbsR[i][0] + be[1] * AbsR[i][1] + be[2] * AbsR[i][2];
        // The boxes are apart on this axis when their centres are farther apart than both
        // projected half widths together.
        if (std::fabs(t[i]) > ae[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ae[0] * AbsR[0][j] + ae[1] * AbsR[1][j] + ae[2] * AbsR[2][j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + be[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is a's edge i crossed with b's edge j. It is perpendicular to both, so only
            // the other two edges of each box add to its width.
            float ra = ae[i1] * AbsR[i2][j] + ae[i2] * AbsR[i1][j];
            float rb = be[j1] * AbsR[i][j2] + be[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// t counts in lengths of d. t and normal are written only on a hit, and a ray that starts inside
// the shape reports none.
bool WorldShape::Raycast(Vector3 o, Vector3 d, float maxT, float& t, Vector3& normal) const {
    if (kind == ColliderShapeKind::Box) {
        Vector3 m = o - center;
        float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
        int enterAxis = -1;
        float enterSign = 0;
        for (int i = 0; i < 3; ++i) {
            float lo = Vector3::Dot(m, axes[i]), ld = Vector3::Dot(d, axes[i]), h = halfExtents[i];
            // A ray parallel to this pair of faces never crosses them: it misses when it starts
            // outside them, otherwise they set no limit.
            if (std::fabs(ld) < 1e-12f) {
                if (lo < -h || lo > h) return false;
                continue;
            }
            float t1 = (-h - lo) / ld, t2 = (h - lo) / ld;
            // The ray enters through the low face, whose normal is -axis, unless the swap shows
            // that it comes from the high side.
            float sign = -1;
            if (t1 > t2) {
                std::swap(t1, t2);
                sign = 1;
            }
            if (t1 > tmin) {
                tmin = t1;
                enterAxis = i;
                enterSign = sign;
            }
            tmax = std::min(tmax, t2);
            // The ray leaves one pair of faces before it enters another, so it passes the box by.
            if (tmin > tmax) return false;
        }
        // A negative tmin means that the box is behind the origin or around it.
        if (enterAxis < 0 || tmin < 0 || tmin > maxT) return false;
        t = tmin;
        normal = axes[enterAxis] * enterSign;
        return true;
    }
    if (Contains(o)) return false;
    float best = std::numeric_limits<float>::infinity();
    Vector3 bestNormal;
    Vector3 seg = segmentB - segmentA;
    float len = seg.Magnitude();
    if (len > 1e-6f) {
        Vector3 u = seg / len;
        Vector3 m = o - segmentA;
        float md = Vector3::Dot(m, u), nd = Vector3::Dot(d, u);
        // Removing the parts along the axis reduces the capsule's side to a circle in the plane
        // across it.
        Vector3 mp = m - u * md, dp = d - u * nd;
        float a = Vector3::Dot(dp, dp);
        // A ray along the axis cannot enter through the side, only through a cap.
        if (a > 1e-12f) {
            float b = Vector3::Dot(mp, dp);
            float c = Vector3::Dot(mp, mp) - radius * radius;
            float disc = b * b - a * c;
            if (disc >= 0) {
                float tc = (-b - std::sqrt(disc)) / a;
                float s = md + tc * nd;
                // s is the hit's position along the segment; beyond its ends the side stops and
                // the caps take over.
                if (tc >= 0 && s >= 0 && s <= len) {
                    best = tc;
                    bestNormal = (mp + dp * tc) / radius;
                }
            }
        }
    }
    // Each cap is tested as a whole sphere. Its half inside the capsule does no harm, because the
    // ray meets the outer surface earlier and the smaller distance wins.
    for (Vector3 cap : {segmentA, segmentB}) {
        float tc;
        if (RaySphere(o, d, cap, radius, tc) && tc < best) {
            best = tc;
            bestNormal = (o + d * tc - cap).Normalized();
        }
    }
    // best stays infinite when the ray misses, which an unbounded maxT would otherwise let through.
    if (!std::isfinite(best) || best > maxT) return false;
    t = best;
    normal = bestNormal.Normalized();
    return true;
}

} // namespace platform::detail
