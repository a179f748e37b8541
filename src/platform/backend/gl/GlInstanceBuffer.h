#pragma once
#include <cstddef>

namespace platform {

// Per-instance data of one frame, read by shaders as a buffer texture of vec4 texels (texelFetch). Shaders
// pull the instance from gl_VertexID, so a whole group is one plain draw, which software rasterisers run
// much faster than instanced draws.
class GlInstanceBuffer {
public:
    GlInstanceBuffer() = default;
    ~GlInstanceBuffer();
    GlInstanceBuffer(const GlInstanceBuffer&) = delete;
    GlInstanceBuffer& operator=(const GlInstanceBuffer&) = delete;

    void Init();
    // Replaces the contents (bytes must be a whole number of vec4 texels).
    void Upload(const void* data, size_t bytes);
    // Binds the buffer texture to a texture unit.
    void Bind(int unit) const;

private:
    unsigned buffer_ = 0, texture_ = 0;
    size_t capacity_ = 0;
};

} // namespace platform
