#include "platform/backend/gl/PrimitiveMesh.h"
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A point of a profile turned about y: radius, height, normal in the (radius, y) plane, texture v.
struct ProfilePoint {
    float r, y, nr, ny;
};

// Turns one strip of a profile (walked along the surface from top to bottom) about the y axis. A point on
// the axis whose normal runs along the axis (a pole, a cap's centre) becomes one shared vertex.
void Lathe(MeshData& mesh, const std::vector<ProfilePoint>& strip, int segments, bool seam) {
    std::vector<int> rowStart(strip.size());
    auto single = [&](size_t k) { return strip[k].r == 0.0f && strip[k].nr == 0.0f; };
    for (size_t k = 0; k < strip.size(); ++k) {
        const ProfilePoint& p = strip[k];
        float nLen = std::sqrt(p.nr * p.nr + p.ny * p.ny);
        float v =
            strip.size() > 1 ? 1.0f - static_cast<float>(k) / static_cast<float>(strip.size() - 1) : 0.0f;
        rowStart[k] = static_cast<int>(mesh.vertices.size());
        if (single(k)) {
            mesh.vertices.push_back({{0, p.y, 0}, {0, p.ny / nLen, 0}, {0.5f, v}});
            continue;
        }
        // The seam is doubled so texture u runs 0..1.
        for (int j = 0; j < segments + (seam ? 1 : 0); ++j) {
            float phi = static_cast<float>(j) / static_cast<float>(segments) * 2.0f * Mathf::PI;
            float c = std::cos(phi), s = std::sin(phi);
            mesh.vertices.push_back({{p.r * c, p.y, p.r * s},
                                     {p.nr / nLen * c, p.ny / nLen, p.nr / nLen * s},
                                     {static_cast<float>(j) / static_cast<float>(segments), v}});
        }
    }
    auto at = [&](size_t k, int j) {
        return static_cast<uint16_t>(rowStart[k] + (single(k) ? 0 : (seam ? j : j % segments)));
    };
    for (size_t k = 0; k + 1 < strip.size(); ++k) {
        for (int j = 0; j < segments; ++j) {
            uint16_t a = at(k, j), b = at(k, j + 1), c = at(k + 1, j), d = at(k + 1, j + 1);
            // Rows on the axis would give triangles of no area.
            if (strip[k].r > 0.0f) mesh.indices.insert(mesh.indices.end(), {a, b, c});
            if (strip[k + 1].r > 0.0f) mesh.indices.insert(mesh.indices.end(), {b, d, c});
        }
    }
}

// A flat rectangle with normal n, half extents along u and v (Cross(u, v) must point along n).
void AddFace(MeshData& mesh, Vector3 center, Vector3 u, Vector3 v, Vector3 n) {
    auto base = static_cast<uint16_t>(mesh.vertices.size());
    mesh.vertices.push_back({center - u - v, n, {0, 0}});
    mesh.vertices.push_back({center + u - v, n, {1, 0}});
    mesh.vertices.push_back({center + u + v, n, {1, 1}});
    mesh.vertices.push_back({center - u + v, n, {0, 1}});
    mesh.indices.insert(mesh.indices.end(),
                        {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                         static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
}

// A half-sphere band: rings of a sphere of the given radius centred at height cy, polar angles a0..a1.
void AppendSphereRings(std::vector<ProfilePoint>& strip, float radius, float cy, float a0, float a1,
                       int rings) {
    for (int k = 0; k <= rings; ++k) {
        float t = a0 + (a1 - a0) * static_cast<float>(k) / static_cast<float>(rings);
        float s = std::sin(t), c = std::cos(t);
        // The poles sit exactly on the axis.
        if (k == 0 && a0 == 0.0f) s = 0.0f;
        if (k == rings && a1 == Mathf::PI) s = 0.0f;
        strip.push_back({radius * s, cy + radius * c, s, c});
    }
}

} // namespace

MeshData BuildPrimitiveMesh(PrimitiveKind kind, int segments, bool seam) {
    segments = std::max(segments, 3);
    // Rings from pole to equator; the coarsest shapes (4 segments, a few pixels on screen) make do with one.
    const int halfRings = segments <= 4 ? 1 : std::max(segments / 4, 2);
    MeshData mesh;
    switch (kind) {
    case PrimitiveKind::Box: {
        const float h = 0.5f;
        Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
        for (int i = 0; i < 3; ++i) {
            for (float sign : {1.0f, -1.0f}) {
                Vector3 n = axes[i] * sign;
                Vector3 u = axes[(i + 1) % 3] * h;
                Vector3 v = Vector3::Cross(n, u);
                AddFace(mesh, n * h, u, v, n);
            }
        }
        break;
    }
    case PrimitiveKind::Sphere: {
        std::vector<ProfilePoint> strip;
        AppendSphereRings(strip, 0.5f, 0.0f, 0.0f, Mathf::PI, halfRings * 2);
        Lathe(mesh, strip, segments, seam);
        break;
    }
    case PrimitiveKind::Capsule: {
        // A small capsule's ends read as round with one ring each: limbs and bodies a few pixels wide.
        const int capRings = segments <= 6 ? 1 : halfRings;
        std::vector<ProfilePoint> strip;
        AppendSphereRings(strip, 0.5f, 0.5f, 0.0f, Mathf::PI * 0.5f, capRings);
        AppendSphereRings(strip, 0.5f, -0.5f, Mathf::PI * 0.5f, Mathf::PI, capRings);
        Lathe(mesh, strip, segments, seam);
        break;
    }
    case PrimitiveKind::Cylinder: {
        Lathe(mesh, {{0, 1, 0, 1}, {0.5f, 1, 0, 1}}, segments, seam);
        Lathe(mesh, {{0.5f, 1, 1, 0}, {0.5f, -1, 1, 0}}, segments, seam);
        Lathe(mesh, {{0.5f, -1, 0, -1}, {0, -1, 0, -1}}, segments, seam);
        break;
    }
    case PrimitiveKind::Cone: {
        // The side's normal is perpendicular to the slant from the rim (0.5, -0.5) to the apex (0, 0.5).
        Lathe(mesh, {{0, 0.5f, 1, 0.5f}, {0.5f, -0.5f, 1, 0.5f}}, segments, seam);
        Lathe(mesh, {{0.5f, -0.5f, 0, -1}, {0, -0.5f, 0, -1}}, segments, seam);
        break;
    }
    case PrimitiveKind::Plane:
        AddFace(mesh, Vector3::zero(), Vector3{5, 0, 0}, Vector3::Cross(Vector3::up(), Vector3{5, 0, 0}),
                Vector3::up());
        for (auto& v : mesh.vertices)
            v.uv = {v.position.x / 10.0f + 0.5f, v.position.z / 10.0f + 0.5f};
        break;
    case PrimitiveKind::Quad:
        AddFace(mesh, Vector3::zero(), Vector3{0.5f, 0, 0},
                Vector3::Cross(Vector3::back(), Vector3{0.5f, 0, 0}), Vector3::back());
        // Seen from its front (looking along +z), u runs right and v up.
        for (auto& v : mesh.vertices)
            v.uv = {v.position.x + 0.5f, v.position.y + 0.5f};
        break;
    }
    return mesh;
}

} // namespace platform
