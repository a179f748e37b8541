/*
 * Turns a frame's mesh list into batched draws and soft ground shadows. Init stores the shapes
 * once, in one vertex store and one index buffer. Each frame Prepare has to come first: it culls,
 * picks detail levels, sorts instances into groups and uploads them as one array, leaving runs
 * that DrawOpaque and DrawTransparent replay through DrawRun. It also collects shadow footprints,
 * which PlaceBlobs thins out for DrawShadows. The passes share texture unit 1 and one vertex
 * array, so each binds what it needs again.
 */
#include "platform/backend/gl/GlMeshPass.h"
#include "platform/backend/gl/GlApi.h"
#include "platform/backend/gl/PrimitiveMesh.h"
#include "platform/core/Log.h"
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Vertices and instances are pulled from buffer textures by gl_VertexID (see GlInstanceBuffer).
// Vertices and instances are pulled from buffer textures by gl_VertexID (see GlInstanceBuffer). Light is
// worked out per vertex: shapes are small or flat, and it keeps the per-pixel work of a software
// rasteriser to a minimum.
// Two variants: PATTERN 1 shows the texture offset and scale as a subtle checker; PATTERN 0 (nearly every
// mesh) passes just one colour per vertex, which keeps triangle setup cheap.
const char* kMeshVertex = R"(
uniform samplerBuffer uVertices;   // per vertex: position + u, normal + v
uniform samplerBuffer uInstances;  // per instance: three rows of the world matrix, colour, texture offset + scale
uniform int uFirstVertex;
uniform int uVertexCount;
uniform int uFirstInstance;
uniform mat4 uViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
#if PATTERN
out vec2 vUv;
#endif
out vec4 vColor;
void main() {
    int copy = gl_VertexID / uVertexCount;
    int v = (gl_VertexID - copy * uVertexCount + uFirstVertex) * 2;
    vec4 pu = texelFetch(uVertices, v);
    vec4 nv = texelFetch(uVertices, v + 1);
    int i = (uFirstInstance + copy) * 5;
    vec4 r0 = texelFetch(uInstances, i);
    vec4 r1 = texelFetch(uInstances, i + 1);
    vec4 r2 = texelFetch(uInstances, i + 2);
    vec4 color = texelFetch(uInstances, i + 3);
    vec4 p = vec4(pu.xyz, 1.0);
    vec3 world = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
    gl_Position = uViewProjection * vec4(world, 1.0);
#if PATTERN
    vec4 st = texelFetch(uInstances, i + 4);
    vUv = vec2(pu.w, nv.w) * st.zw + st.xy;
#endif
    // Unlit instances store their alpha as -(alpha + 1).
    if (color.a < 0.0) {
        vColor = vec4(color.rgb, -color.a - 1.0);
        return;
    }
    // Normals go through the inverse transpose, which for rotation times scale is the matrix over scale squared.
    vec3 s2 = r0.xyz * r0.xyz + r1.xyz * r1.xyz + r2.xyz * r2.xyz;
    vec3 m = nv.xyz / max(s2, vec3(1e-12));
    vec3 n = normalize(vec3(dot(r0.xyz, m), dot(r1.xyz, m), dot(r2.xyz, m)));
    vec3 l = -uSunDirection;
    float ndl = dot(n, l);
    // Wrapped diffuse keeps the form readable on the shaded side.
    float diffuse = clamp(ndl * 0.7 + 0.3, 0.0, 1.0);
    diffuse *= diffuse;
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 toEye = normalize(uCameraPosition - world);
    float rim = 1.0 - clamp(dot(n, toEye), 0.0, 1.0);
    rim = rim * rim * rim;
    float specular = pow(max(dot(n, normalize(l + toEye)), 0.0), 24.0) * step(0.0, ndl);
    vec3 glow = uSunColor * (specular * 0.10) + uSkyAmbient * (rim * 0.18);
    vColor = vec4(color.rgb * (ambient + uSunColor * diffuse) + glow, color.a);
}
)";

// Neither mesh shader has a version line of its own, because Init puts one in front together with
// the PATTERN define. In the checker, cell (2, 3) sums to 5, which is odd, so its colour is
// multiplied by 0.94.
const char* kMeshFragment = R"(
#if PATTERN
in vec2 vUv;
#endif
in vec4 vColor;
out vec4 fragColor;
void main() {
#if PATTERN
    vec2 cell = floor(vUv);
    fragColor = vec4(vColor.rgb * (1.0 - 0.06 * mod(cell.x + cell.y, 2.0)), vColor.a);
#else
    fragColor = vColor;
#endif
}
)";

// Builds a quad of six vertices per blob without any vertex attributes: gl_VertexID 14 is corner 2
// of blob 2. The long axis must not be zero, since the short one is its normalised perpendicular;
// Prepare skips footprints without length. The quad lies slightly above height 0.
const char* kBlobVertex = R"(#version 330 core
uniform samplerBuffer uBlobs;  // per blob: centre x, z and long half axis; short half extent and darkness
uniform mat4 uViewProjection;
out vec2 vCorner;
flat out float vAlpha;
const vec2 kCorners[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1));
void main() {
    int b = gl_VertexID / 6;
    vec2 corner = kCorners[gl_VertexID - b * 6];
    vec4 centerAxis = texelFetch(uBlobs, b * 2);
    vec4 extentAlpha = texelFetch(uBlobs, b * 2 + 1);
    vec2 u = centerAxis.zw;
    vec2 v = normalize(vec2(-u.y, u.x)) * extentAlpha.x;
    vec2 p = centerAxis.xy + u * corner.x + v * corner.y;
    vCorner = corner;
    vAlpha = extentAlpha.y;
    gl_Position = uViewProjection * vec4(p.x, 0.02, p.y, 1.0);
}
)";

// The corner coordinates have length 1 on the edge of the ellipse, so the shadow is fully faded
// there and the quad's corners stay invisible.
const char* kBlobFragment = R"(#version 330 core
in vec2 vCorner;
flat in float vAlpha;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    float a = vAlpha * (1.0 - smoothstep(0.25, 1.0, d));
    fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// Segments around round shapes per detail level, and the screen radius (pixels) from which each is used:
// the outline then strays from the true circle by about a pixel, never more than one and a half.
constexpr int kSegments[GlMeshPass::kDetailLevels] = {24, 12, 8, 6, 4};
// Must run from large to small, as Prepare steps down until a threshold is met. The last level is
// the fallback and its value is never compared.
constexpr float kDetailFromPixels[GlMeshPass::kDetailLevels] = {64, 24, 12, 5, 0};
constexpr int kIndicesPerMesh = 65536; // budget of each shape's repeated index list (256 KiB)
// An Instance is 20 floats, or 80 bytes, which makes 5 texels. The vertex shader has this 5
// written into its fetches, so the struct and the shader must change together.
constexpr int kTexelsPerInstance = static_cast<int>(sizeof(GlMeshPass::Instance) / 16);
// Has to stay a power of two, because CellSlot masks with kCells - 1.
constexpr int kCells = 4096; // spatial hash of contact shadows

// Half extents of each unit shape along its own axes.
Vector3 HalfExtents(PrimitiveKind k) {
    // These must enclose what BuildPrimitiveMesh produces, as both culling and shadow footprints
    // are derived from them.
    switch (k) {
    case PrimitiveKind::Capsule:
    case PrimitiveKind::Cylinder:
        return {0.5f, 1.0f, 0.5f};
    case PrimitiveKind::Plane:
        return {5.0f, 0.0f, 5.0f};
    case PrimitiveKind::Quad:
        return {0.5f, 0.5f, 0.0f};
    default:
        return {0.5f, 0.5f, 0.5f};
    }
}

// Shapes not listed here share a single mesh across all detail levels.
bool IsRound(PrimitiveKind k) {
    return k == PrimitiveKind::Sphere || k == PrimitiveKind::Capsule || k == PrimitiveKind::Cylinder ||
           k == PrimitiveKind::Cone;
}

// The matrix is stored column first: columns 0 to 2 are the shape's scaled axes in the world and
// column 3 is its position.
Vector3 Column(const Matrix4x4& m, int c) {
    return {m.m[c][0], m.m[c][1], m.m[c][2]};
}

// Floor rather than a plain cast, which would put both -0.5 and 0.5 into cell 0.
int CellOf(float v) {
    return static_cast<int>(std::floor(v));
}
size_t CellSlot(int x, int z) {
    // The arithmetic is unsigned so that it may wrap. Different cells can land in the same slot,
    // which does no harm because PlaceBlobs compares real distances.
    return static_cast<size_t>((static_cast<uint32_t>(x) * 73856093u) ^
                               (static_cast<uint32_t>(z) * 19349663u)) &
           (kCells - 1);
}

} // namespace

GlMeshPass::~GlMeshPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

bool GlMeshPass::Init(std::string* error) {
    // The index of each variant, 0 plain and 1 patterned, equals the lowest bit of the group
    // number, which DrawRun uses to select the program.
    for (int pattern = 0; pattern < 2; ++pattern) {
        GlShader& sh = shaders_[static_cast<size_t>(pattern)];
        std::string header =
            std::string("#version 330 core\n#define PATTERN ") + (pattern ? "1" : "0") + "\n";
        std::string vs = header + kMeshVertex, fs = header + kMeshFragment;
        if (!sh.Build(pattern ? "mesh (patterned)" : "mesh", vs.c_str(), fs.c_str(), error)) return false;
        sh.Use();
        // The texture units are fixed here once; SetLightUniforms and DrawShadows must bind their
        // buffers to the same numbers.
        glUniform1i(sh.Uniform("uVertices"), 0);
        glUniform1i(sh.Uniform("uInstances"), 1);
        uniforms_[static_cast<size_t>(pattern)] = {sh.Uniform("uFirstVertex"), sh.Uniform("uVertexCount"),
                                                   sh.Uniform("uFirstInstance")};
    }
    if (!blobShader_.Build("contact shadow", kBlobVertex, kBlobFragment, error)) return false;
    blobShader_.Use();
    glUniform1i(blobShader_.Uniform("uBlobs"), 1);

    maxInstances_ = GlInstanceBuffer::MaxTexels() / kTexelsPerInstance;

    // Every shape at every detail level in one vertex buffer; boxes, planes and quads have one level only.
    std::vector<float> vertexData;
    std::vector<uint32_t> indexData;
    for (int k = 0; k < kKinds; ++k) {
        // d packs the detail level and the variant as level * 2 + patterned, the layout DrawRun
        // relies on to find a mesh.
        for (int d = 0; d < kDetailLevels * 2; ++d) {
            auto kind = static_cast<PrimitiveKind>(k);
            bool patterned = d & 1;
            Mesh& m = meshes_[static_cast<size_t>(k * kDetailLevels * 2 + d)];
            // Shapes that are not round copy the entry built at d = 0, so that one has to come
            // first.
            if ((d > 1 || patterned) && !IsRound(kind)) {
                m = meshes_[static_cast<size_t>(k * kDetailLevels * 2)];
                continue;
            }
            // Only patterned shapes need the doubled seam that keeps their texture u running 0..1.
            MeshData data = BuildPrimitiveMesh(kind, kSegments[d / 2], patterned);
            // Counted in vertices of 8 floats, which are two texels each, and taken before this
            // mesh's own data is appended.
            m.firstVertex = static_cast<int>(vertexData.size() / 8);
            m.vertexCount = static_cast<int>(data.vertices.size());
            m.indexCount = static_cast<int>(data.indices.size());
            // A mesh of 36 indices gets 65536 / 36 = 1820 copies, while one of 6 is held to 4096.
            // The lower bound lets a mesh with more than 4096 indices exceed the budget. The index
            // list must not be empty, or this divides by zero.
            m.copies = std::clamp(kIndicesPerMesh / m.indexCount, 16, 4096);
            m.indexOffset = indexData.size() * sizeof(uint32_t);
            for (const MeshVertex& v : data.vertices)
                vertexData.insert(vertexData.end(), {v.position.x, v.position.y, v.position.z, v.uv.x,
                                                     v.normal.x, v.normal.y, v.normal.z, v.uv.y});
            // The shader undoes this offset by division: with 24 vertices, index 5 of copy 3 is
            // stored as 77, and 77 / 24 gives copy 3 with remainder 5.
            for (int c = 0; c < m.copies; ++c)
                for (uint16_t i : data.indices)
                    indexData.push_back(static_cast<uint32_t>(c * m.vertexCount + i));
        }
    }
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    vertices_.Init();
    vertices_.Upload(vertexData.data(), vertexData.size() * sizeof(float));
    glGenBuffers(1, &indexBuffer_);
    // The element buffer binding belongs to the vertex array, so this has to happen while vao_ is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexData.size() * sizeof(uint32_t)),
                 indexData.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    instances_.Init();
    blobInstances_.Init();
    cellHead_.assign(kCells, -1);
    return true;
}

void GlMeshPass::Prepare(const DrawList& list, const GlFrameView& view, bool contactShadows,
                         RenderStats& stats) {
    for (auto& g : opaque_)
        g.clear();
    transparent_.clear();
    candidates_.clear();

    // Frustum planes of the camera (rows of the matrix combined), to skip what cannot be seen.
    const Matrix4x4& vp = view.viewProjection;
    // A visible point satisfies -w <= x <= w in clip space, and likewise for y and z. Each pair of
    // planes is therefore the w row plus and minus one other row, and inside means a result of
    // zero or more.
    Vector4 planes[6];
    for (int i = 0; i < 3; ++i) {
        Vector4 row{vp(i, 0), vp(i, 1), vp(i, 2), vp(i, 3)};
        Vector4 w{vp(3, 0), vp(3, 1), vp(3, 2), vp(3, 3)};
        planes[i * 2] = w + row;
        planes[i * 2 + 1] = w - row;
    }
    for (auto& p : planes) {
        // With unit normals the plane equation yields world distances, which the culling test
        // compares with a radius.
        float len = p.xyz().Magnitude();
        if (len > 0) p = p * (1.0f / len);
    }
    // Where the sun throws a shadow from one unit of height (clamped for a low sun).
    Vector3 sun = list.sunDirection.Normalized();
    // For a sun direction of (0.98, -0.2, 0) the divisor is 0.5, so the shift is 1.96 per unit of
    // height instead of 4.9.
    Vector3 sunFlat = Vector3{sun.x, 0, sun.z} / std::max(std::fabs(sun.y), 0.5f);

    for (const MeshDraw& d : list.meshes) {
        int kind = static_cast<int>(d.kind);
        // The kind indexes the mesh and group tables, so values outside them are dropped.
        if (kind < 0 || kind >= kKinds) continue;
        Vector3 h = HalfExtents(d.kind);
        Vector3 c0 = Column(d.world, 0), c1 = Column(d.world, 1), c2 = Column(d.world, 2);
        Vector3 position = Column(d.world, 3);
        Vector3 e0 = c0 * h.x, e1 = c1 * h.y, e2 = c2 * h.z;

        // Runs ahead of the frustum test, because a shadow can be in view while its caster is not.
        if (contactShadows && d.castsShadow && d.kind != PrimitiveKind::Plane &&
            d.kind != PrimitiveKind::Quad) {
            // The footprint: the shape's extents seen from above, as an ellipse along its longest axis.
            float halfHeight = std::fabs(e0.y) + std::fabs(e1.y) + std::fabs(e2.y);
            float bottom = position.y - halfHeight;
            Vector2 p[3] = {{e0.x, e0.z}, {e1.x, e1.z}, {e2.x, e2.z}};
            int longest = 0;
            for (int i = 1; i < 3; ++i)
                if (p[i].SqrMagnitude() > p[longest].SqrMagnitude()) longest = i;
            float len = p[longest].Magnitude();
            // The ground is taken to be at height 0; shapes reaching more than a quarter unit
            // below it get no shadow. The length check protects the division that follows.
            if (bottom > -0.25f && len > 1e-4f) {
                Vector2 u = p[longest] / len, v{-u.y, u.x};
                float extentU = 0, extentV = 0;
                for (auto& q : p) {
                    // Summing the absolute projections of all three half axes gives the half
                    // extent of the rotated box in that direction.
                    extentU += std::fabs(Vector2::Dot(q, u));
                    extentV += std::fabs(Vector2::Dot(q, v));
                }
                float footprint = std::max(extentU, extentV);
                // Things high above the ground for their size cast nothing; ground-sized slabs neither.
                float fade = 1.0f - std::max(bottom, 0.0f) / (0.15f + footprint * 1.5f);
                // With a footprint of 0.5 the divisor is 0.9: a shape resting on the ground has
                // fade 1, one at 0.45 has 0.5 and one at 0.9 is gone.
                if (fade > 0 && footprint < 8.0f) {
                    float grow = 1.3f + std::max(bottom, 0.0f) * 0.3f;
                    // The centre moves along the sun by the throw of a quarter of the shape's full
                    // height.
                    Vector3 center = position + sunFlat * (halfHeight * 0.5f);
                    // Fade is squared, so a fade of 0.5 leaves a darkness of 0.125 out of at most
                    // 0.5. The minimum of 0.05 keeps thin shapes from casting a shadow without
                    // width.
                    Blob b{{center.x, center.z, u.x * extentU * grow, u.y * extentU * grow},
                           {std::max(extentV, 0.05f) * grow, 0.5f * fade * fade, 0, 0}};
                    candidates_.push_back({b, footprint * grow});
                }
            }
        }

        // The distance to a corner of the box when its axes are perpendicular, for example 0.87
        // for a unit cube. A sphere of this size does not depend on the rotation, and a mesh is
        // skipped only when the sphere lies wholly outside one plane.
        float radius = std::sqrt(e0.SqrMagnitude() + e1.SqrMagnitude() + e2.SqrMagnitude());
        bool visible = true;
        for (auto& pl : planes)
            if (pl.x * position.x + pl.y * position.y + pl.z * position.z + pl.w < -radius) visible = false;
        if (!visible) {
            ++stats.culledMeshes;
            continue;
        }

        int detail = 0;
        if (IsRound(d.kind)) {
            // Fewer segments for shapes that are small on screen.
            float roundRadius = 0.5f * std::max({c0.Magnitude(), c2.Magnitude(),
                                                 d.kind == PrimitiveKind::Sphere ? c1.Magnitude() : 0.0f});
            float depth = Vector3::Dot(position - view.cameraPosition, view.cameraForward);
            // A radius of 0.5 at depth 10 with 800 pixels per unit covers 40 pixels. That is below
            // 64 but not below 24, so level 1 with 12 segments is chosen. The depth floor keeps
            // the result positive for shapes beside or behind the camera.
            float px = view.orthographic ? roundRadius * view.pixelsPerUnit
                                         : roundRadius * view.pixelsPerUnit / std::max(depth, 0.05f);
            while (detail + 1 < kDetailLevels && px < kDetailFromPixels[detail])
                ++detail;
        }
        // A negative determinant means the matrix mirrors the shape, which reverses its triangle
        // winding; DrawRun switches the front face for such groups.
        float det = Vector3::Dot(Vector3::Cross(c0, c1), c2);
        bool patterned = d.textureOffset != Vector2::zero() || d.textureScale != Vector2::one();
        // Kind 2 at level 1, mirrored and patterned, gives ((2 * 5 + 1) * 2 + 1) * 2 + 1 = 47.
        // DrawRun takes it apart with shifts, so both must agree on the order of the bits.
        int group = ((kind * kDetailLevels + detail) * 2 + (det < 0 ? 1 : 0)) * 2 + (patterned ? 1 : 0);

        Instance inst;
        // Transposed into rows, so that the shader gets each world coordinate with one dot
        // product.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                inst.rows[r][c] = d.world.m[c][r];
        // Unlit instances store their alpha as -(alpha + 1).
        float alpha = std::clamp(d.color.a, 0.0f, 1.0f);
        inst.color[0] = d.color.r, inst.color[1] = d.color.g, inst.color[2] = d.color.b;
        // An unlit alpha of 0.25 becomes -1.25, from which the shader recovers 0.25. The clamp
        // matters because the sign is the flag: a lit instance with negative alpha would be read
        // as unlit.
        inst.color[3] = d.lit ? alpha : -alpha - 1.0f;
        inst.texture[0] = d.textureOffset.x;
        inst.texture[1] = d.textureOffset.y;
        inst.texture[2] = d.textureScale.x;
        inst.texture[3] = d.textureScale.y;
        // The queue number alone decides, not the alpha: anything below it is drawn with blending
        // off.
        if (d.renderQueue >= 3000)
            transparent_.push_back(
                {Vector3::Dot(position - view.cameraPosition, view.cameraForward), group, inst});
        else
            opaque_[static_cast<size_t>(group)].push_back(inst);
    }

    // Farthest first; equal depths keep the list's order.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });

    upload_.clear();
    opaqueRuns_.clear();
    transparentRuns_.clear();
    for (int g = 0; g < kGroups; ++g) {
        auto& v = opaque_[static_cast<size_t>(g)];
        if (v.empty()) continue;
        // The start is a position in upload_, so it must be recorded before the group is appended.
        opaqueRuns_.push_back({g, static_cast<int>(upload_.size()), static_cast<int>(v.size())});
        upload_.insert(upload_.end(), v.begin(), v.end());
    }
    for (const auto& t : transparent_) {
        // Only neighbours in depth order may share a run, or blending would happen out of order.
        // Groups 4, 4, 9, 4 become three runs of 2, 1 and 1.
        if (transparentRuns_.empty() || transparentRuns_.back().group != t.group)
            transparentRuns_.push_back({t.group, static_cast<int>(upload_.size()), 0});
        ++transparentRuns_.back().count;
        upload_.push_back(t.instance);
    }
    if (static_cast<int>(upload_.size()) > maxInstances_) {
        if (!warnedTooMany_)
            Log::Warning("more meshes than the driver can take in one frame (" +
                         std::to_string(maxInstances_) + "); the rest are not drawn");
        warnedTooMany_ = true;
        upload_.resize(static_cast<size_t>(maxInstances_));
        // Runs have to shrink with the upload, or they would read past it. With room for 100, a
        // run of 30 starting at 90 keeps 10, and one starting at 120 keeps none. Transparent
        // instances sit at the end, so they are lost before opaque ones.
        for (auto* runs : {&opaqueRuns_, &transparentRuns_})
            for (Run& r : *runs)
                r.count = std::clamp(maxInstances_ - r.first, 0, r.count);
    }
    stats.meshInstances += static_cast<int>(upload_.size());
    instances_.Upload(upload_.data(), upload_.size() * sizeof(Instance));
    PlaceBlobs();
    blobInstances_.Upload(blobs_.data(), blobs_.size() * sizeof(Blob));
}

// Shapes of one object overlap (legs, body and belt of a soldier): a small shadow near the centre of a larger
// one is folded into it instead of darkening the ground twice.
void GlMeshPass::PlaceBlobs() {
    blobs_.clear();
    nextInCell_.clear();
    std::fill(cellHead_.begin(), cellHead_.end(), -1);
    // Larger shadows are placed first, so that smaller ones find them already there and can be
    // folded in. The stable order keeps the result the same for equal radii.
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const BlobCandidate& a, const BlobCandidate& b) { return a.radius > b.radius; });
    std::vector<float>& radii = radiusOfBlob_;
    radii.clear();
    for (const BlobCandidate& c : candidates_) {
        float x = c.blob.centerAxis[0], z = c.blob.centerAxis[1];
        int cx = CellOf(x), cz = CellOf(z);
        bool merged = false;
        // Cells are one unit wide, so the 3 by 3 block holds every placed blob whose centre is
        // within one unit.
        for (int dx = -1; dx <= 1 && !merged; ++dx) {
            for (int dz = -1; dz <= 1 && !merged; ++dz) {
                // Each slot starts a linked list of blob indices: cellHead_ has the newest,
                // nextInCell_ leads to older ones and -1 ends it.
                for (int i = cellHead_[CellSlot(cx + dx, cz + dz)]; i >= 0;
                     i = nextInCell_[static_cast<size_t>(i)]) {
                    Blob& b = blobs_[static_cast<size_t>(i)];
                    float ddx = b.centerAxis[0] - x, ddz = b.centerAxis[1] - z;
                    // Merges when the centre lies within half the larger shadow's radius: for a
                    // radius of 0.9, closer than 0.45. Both sides are squared to avoid a root.
                    if (ddx * ddx + ddz * ddz <
                        0.25f * radii[static_cast<size_t>(i)] * radii[static_cast<size_t>(i)]) {
                        // The larger shadow keeps its place and shape and only takes over the
                        // greater darkness.
                        b.extentAlpha[1] = std::max(b.extentAlpha[1], c.blob.extentAlpha[1]);
                        merged = true;
                        break;
                    }
                }
            }
        }
        if (merged) continue;
        size_t slot = CellSlot(cx, cz);
        // nextInCell_, blobs_ and radii grow together, one entry per placed blob, so one index
        // serves all three. The size of blobs_ must be read before the push, when it is still the
        // new blob's index.
        nextInCell_.push_back(cellHead_[slot]);
        cellHead_[slot] = static_cast<int>(blobs_.size());
        blobs_.push_back(c.blob);
        radii.push_back(c.radius);
    }
}

void GlMeshPass::SetLightUniforms(const DrawList& list, const GlFrameView& view) {
    Vector3 sun = list.sunDirection.Normalized();
    // A missing sun direction is replaced by straight down, since the shader needs a usable light
    // vector.
    if (sun == Vector3::zero()) sun = Vector3::down();
    // Hemisphere ambient: a little more from the sky, a warmer, darker bounce from the ground.
    Color a = list.ambient;
    // Both variants are filled, because a sequence of runs may switch between them.
    for (GlShader& sh : shaders_) {
        sh.Use();
        glUniformMatrix4fv(sh.Uniform("uViewProjection"), 1, GL_FALSE, &view.viewProjection.m[0][0]);
        glUniform3f(sh.Uniform("uSunDirection"), sun.x, sun.y, sun.z);
        glUniform3f(sh.Uniform("uSunColor"), list.sunColor.r, list.sunColor.g, list.sunColor.b);
        glUniform3f(sh.Uniform("uSkyAmbient"), a.r * 1.1f, a.g * 1.1f, a.b * 1.15f);
        glUniform3f(sh.Uniform("uGroundAmbient"), a.r * 0.75f, a.g * 0.68f, a.b * 0.55f);
        glUniform3f(sh.Uniform("uCameraPosition"), view.cameraPosition.x, view.cameraPosition.y,
                    view.cameraPosition.z);
    }
    // The loop above leaves the second program current, and other passes bind their own, so
    // DrawRun must not assume any is active.
    boundShader_ = -1;
    vertices_.Bind(0);
    // Needed on each call, as DrawShadows puts the blobs on the same unit.
    instances_.Bind(1);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
}

void GlMeshPass::DrawRun(const Run& run, RenderStats& stats) {
    int pattern = run.group & 1;
    bool mirrored = (run.group >> 1) & 1;
    // The upper bits are kind * kDetailLevels + detail. The mirrored bit is left out, because both
    // windings use the same mesh.
    const Mesh& mesh = meshes_[static_cast<size_t>((run.group >> 2) * 2 + pattern)];
    if (boundShader_ != pattern) {
        shaders_[static_cast<size_t>(pattern)].Use();
        boundShader_ = pattern;
    }
    const Uniforms& u = uniforms_[static_cast<size_t>(pattern)];
    // Clockwise is the normal front face here; the callers put it back after their last run.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    glUniform1i(u.firstVertex, mesh.firstVertex);
    glUniform1i(u.vertexCount, mesh.vertexCount);
    // The index list holds only mesh.copies instances, so longer runs are split: 4000 instances at
    // 1820 copies take draws of 1820, 1820 and 360. The shader adds firstInstance to the copy
    // number to reach the right one.
    for (int done = 0; done < run.count; done += mesh.copies) {
        int n = std::min(mesh.copies, run.count - done);
        glUniform1i(u.firstInstance, run.first + done);
        glDrawElements(GL_TRIANGLES, n * mesh.indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(mesh.indexOffset));
        ++stats.drawCalls;
        stats.vertices += n * mesh.vertexCount;
        stats.triangles += n * mesh.indexCount / 3;
    }
}

void GlMeshPass::DrawOpaque(const DrawList& list, const GlFrameView& view, RenderStats& stats) {
    if (opaqueRuns_.empty()) return;
    SetLightUniforms(list, view);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (const Run& r : opaqueRuns_)
        DrawRun(r, stats);
    glFrontFace(GL_CW);
}

void GlMeshPass::DrawShadows(const GlFrameView& view, RenderStats& stats) {
    // Checks the blobs left after merging, so a frame without casters changes no GL state.
    if (blobs_.empty()) return;
    blobShader_.Use();
    glUniformMatrix4fv(blobShader_.Uniform("uViewProjection"), 1, GL_FALSE, &view.viewProjection.m[0][0]);
    blobInstances_.Bind(1);
    glEnable(GL_DEPTH_TEST);
    // Shadows are tested against depth but do not write it, so they cannot hide one another or
    // anything drawn later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the quads towards the camera in depth, so they do not flicker against a ground surface
    // at nearly the same height.
    glPolygonOffset(-1.0f, -4.0f);
    // The core profile requires a bound vertex array even though the blob shader reads no
    // attributes.
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(blobs_.size() * 6));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    stats.shadowBlobs += static_cast<int>(blobs_.size());
    ++stats.drawCalls;
}

void GlMeshPass::DrawTransparent(const DrawList& list, const GlFrameView& view, RenderStats& stats) {
    if (transparentRuns_.empty()) return;
    // Set up anew, since DrawOpaque returns early without opaque runs and DrawShadows changes the
    // program and unit 1.
    SetLightUniforms(list, view);
    glEnable(GL_DEPTH_TEST);
    // Opaque surfaces still hide what is behind them, while transparent ones leave no depth and
    // rely on the back-to-front runs.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    for (const Run& r : transparentRuns_)
        DrawRun(r, stats);
    glFrontFace(GL_CW);
    // Depth writes must be on again for later passes, and clearing the depth buffer also obeys
    // this mask.
    glDepthMask(GL_TRUE);
}

} // namespace platform
