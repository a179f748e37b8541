#include "platform/backend/gl/PrimitiveMesh.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Shape {
    PrimitiveKind kind;
    const char* name;
    Vector3 min, max;
    float volume; // of the true shape; 0 for the open flat ones
    Vector3 flatNormal;
};

const Shape kShapes[] = {
    {PrimitiveKind::Box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1.0f, {}},
    {PrimitiveKind::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, Mathf::PI / 6, {}},
    {PrimitiveKind::Capsule,
     "capsule",
     {-0.5f, -1, -0.5f},
     {0.5f, 1, 0.5f},
     Mathf::PI * 0.25f + Mathf::PI / 6,
     {}},
    {PrimitiveKind::Cylinder, "cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, Mathf::PI * 0.5f, {}},
    {PrimitiveKind::Cone, "cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, Mathf::PI / 12, {}},
    {PrimitiveKind::Plane, "plane", {-5, 0, -5}, {5, 0, 5}, 0, Vector3::up()},
    {PrimitiveKind::Quad, "quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, 0, Vector3::back()},
};

} // namespace

TEST(PrimitiveMesh, ShapesHaveTheirUnitSizesAndFaceOutwards) {
    for (const Shape& s : kShapes) {
        for (int segments : {24, 6, 4}) {
            std::string what = std::string(s.name) + " at " + std::to_string(segments) + " segments";
            MeshData m = BuildPrimitiveMesh(s.kind, segments);
            ASSERT_FALSE(m.indices.empty()) << what;
            ASSERT_EQ(m.indices.size() % 3, 0u) << what;
            Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
            for (const MeshVertex& v : m.vertices) {
                lo = Vector3::Min(lo, v.position);
                hi = Vector3::Max(hi, v.position);
                EXPECT_NEAR(v.normal.Magnitude(), 1.0f, 1e-4f) << what;
            }
            // With few segments the polygon around y falls inside the circle by up to cos(pi / segments).
            float inset = std::cos(Mathf::PI / static_cast<float>(segments));
            for (int a = 0; a < 3; ++a) {
                EXPECT_LE(hi[a], s.max[a] + 1e-4f) << what << " axis " << a;
                EXPECT_GE(lo[a], s.min[a] - 1e-4f) << what << " axis " << a;
                EXPECT_GE(hi[a], s.max[a] * inset - 1e-4f) << what << " axis " << a;
                EXPECT_LE(lo[a], s.min[a] * inset + 1e-4f) << what << " axis " << a;
            }
            // The extents along y are exact whatever the segments.
            EXPECT_NEAR(hi.y, s.max.y, 1e-4f) << what;
            EXPECT_NEAR(lo.y, s.min.y, 1e-4f) << what;

            // Every triangle is wound so its face normal agrees with its vertex normals, and (all shapes
            // being convex) points away from the centre; summing signed tetrahedra then gives the enclosed
            // volume, which also fails for holes or flipped triangles.
            double volume = 0;
            for (size_t i = 0; i < m.indices.size(); i += 3) {
                ASSERT_LT(m.indices[i + 2], m.vertices.size()) << what;
                const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                                 &c = m.vertices[m.indices[i + 2]];
                Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
                ASSERT_GT(face.Magnitude(), 0.0f) << what << ": triangle of no area";
                Vector3 normals = a.normal + b.normal + c.normal;
                EXPECT_GT(Vector3::Dot(face, normals), 0.0f) << what << " triangle " << i / 3;
                Vector3 centroid = (a.position + b.position + c.position) / 3.0f;
                Vector3 outward = s.volume > 0 ? centroid : s.flatNormal;
                EXPECT_GT(Vector3::Dot(face, outward), 0.0f) << what << " triangle " << i / 3;
                volume += Vector3::Dot(a.position, Vector3::Cross(b.position, c.position)) / 6.0;
            }
            if (s.volume > 0) {
                // Polygons inside the round outline lose volume: about 2% at 24 segments, 30% at 6, and the
                // 4-segment sphere is an octahedron (two thirds lost); what must hold is a closed, outward
                // shell.
                double lossAllowed = segments >= 24 ? 0.04 : (segments >= 6 ? 0.35 : 0.7);
                EXPECT_LE(volume, s.volume * 1.001) << what;
                EXPECT_GE(volume, s.volume * (1 - lossAllowed)) << what;
            }
        }
    }
}

TEST(PrimitiveMesh, FewerSegmentsMeanFewerVertices) {
    for (PrimitiveKind k :
         {PrimitiveKind::Sphere, PrimitiveKind::Capsule, PrimitiveKind::Cylinder, PrimitiveKind::Cone}) {
        size_t fine = BuildPrimitiveMesh(k, 24).vertices.size(),
               coarse = BuildPrimitiveMesh(k, 6).vertices.size();
        EXPECT_LT(coarse * 2, fine) << static_cast<int>(k);
    }
    // Fewer than three segments cannot close a shape; it takes three.
    EXPECT_EQ(BuildPrimitiveMesh(PrimitiveKind::Cylinder, 1).indices.size(),
              BuildPrimitiveMesh(PrimitiveKind::Cylinder, 3).indices.size());
}
