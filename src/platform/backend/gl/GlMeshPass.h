#pragma once
#include "platform/backend/gl/GlFrame.h"
#include "platform/backend/gl/GlInstanceBuffer.h"
#include "platform/backend/gl/GlShader.h"
#include "platform/render/DrawList.h"
#include <array>
#include <string>
#include <vector>

namespace platform {

// Draws the list's meshes batched: per shape, detail level, winding and pattern one draw call over all its
// opaque instances (matrix and colour in an instance buffer); transparent ones back to front; and soft
// contact shadows on the ground under shadow casters.
class GlMeshPass {
public:
    GlMeshPass() = default;
    ~GlMeshPass();
    GlMeshPass(const GlMeshPass&) = delete;
    GlMeshPass& operator=(const GlMeshPass&) = delete;

    bool Init(std::string* error);
    // Sorts, culls and uploads the frame's instances.
    void Prepare(const DrawList& list, const GlFrameView& view, bool contactShadows, RenderStats& stats);
    void DrawOpaque(const DrawList& list, const GlFrameView& view, RenderStats& stats);
    void DrawShadows(const GlFrameView& view, RenderStats& stats);
    void DrawTransparent(const DrawList& list, const GlFrameView& view, RenderStats& stats);

    static constexpr int kDetailLevels = 5;
    static constexpr int kKinds = 7;
    static constexpr int kGroups = kKinds * kDetailLevels * 4; // times mirrored or not, patterned or not

    struct Instance {
        float rows[3][4]; // the world matrix without its last row
        float color[4];   // alpha < 0: unlit, alpha stored as -(alpha + 1)
        float texture[4]; // offset xy, scale zw
    };
    struct Blob {
        float centerAxis[4];  // centre x, z; long half axis x, z
        float extentAlpha[4]; // short half extent, darkness
    };

private:
    // A shape's vertices in the shared vertex buffer and its index list repeated `copies` times, copy c
    // offset by c * vertexCount, so one draw covers up to `copies` instances.
    struct Mesh {
        int firstVertex = 0, vertexCount = 0, indexCount = 0, copies = 0;
        size_t indexOffset = 0; // bytes
    };
    struct Run {
        int group, first, count;
    };
    void SetLightUniforms(const DrawList& list, const GlFrameView& view);
    void DrawRun(const Run& run, RenderStats& stats);
    void PlaceBlobs();

    std::array<GlShader, 2> shaders_; // plain, patterned
    GlShader blobShader_;
    int boundShader_ = -1;
    std::array<Mesh, kKinds * kDetailLevels * 2> meshes_{}; // per shape and level: plain, patterned
    unsigned vao_ = 0, indexBuffer_ = 0;
    GlInstanceBuffer vertices_, instances_, blobInstances_; // vertices: every shape's, uploaded once
    int maxInstances_ = 0;
    bool warnedTooMany_ = false;
    struct Uniforms {
        int firstVertex, vertexCount, firstInstance;
    };
    std::array<Uniforms, 2> uniforms_{};

    // Frame scratch, kept to avoid allocations.
    std::array<std::vector<Instance>, kGroups> opaque_;
    struct Transparent {
        float depth;
        int group;
        Instance instance;
    };
    std::vector<Transparent> transparent_;
    std::vector<Instance> upload_;
    std::vector<Run> opaqueRuns_, transparentRuns_;
    struct BlobCandidate {
        Blob blob;
        float radius;
    };
    std::vector<BlobCandidate> candidates_;
    std::vector<Blob> blobs_;
    std::vector<float> radiusOfBlob_;
    std::vector<int> cellHead_, nextInCell_; // spatial hash of placed blobs
};

} // namespace platform
