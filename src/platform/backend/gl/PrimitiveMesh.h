#pragma once
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/DrawList.h"
#include <cstdint>
#include <vector>

namespace platform {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

// Triangles of one procedural shape; each triangle (a, b, c) has Cross(b - a, c - a) along its outward
// normal, which is clockwise seen from outside in our left-handed world.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

// The unit-sized shape of a primitive: box 1x1x1, sphere diameter 1, capsule and cylinder height 2 and
// diameter 1 along y, cone height 1 and base diameter 1 (apex up), plane 10x10 on XZ facing +y, quad 1x1 on
// XY facing -z. Round shapes have `segments` steps around y (at least 3). Without `seam` round shapes share
// the vertices where texture u would wrap from 1 to 0: fewer vertices for shapes drawn without a texture.
MeshData BuildPrimitiveMesh(PrimitiveKind kind, int segments = 24, bool seam = true);

} // namespace platform
