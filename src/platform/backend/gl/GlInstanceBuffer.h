#pragma once
#include <cstddef>

namespace platform {

// Per-instance data of one frame, read by shaders as vec4 texels (texelFetch). Shaders pull the instance
// from gl_VertexID, so a whole group is one plain draw, which software rasterisers run much faster than
// instanced draws. Desktop GL keeps the texels in a buffer texture; OpenGL ES 3.0 has none, so there they
// fill the rows of a float texture kRowTexels wide (GlShader maps the shaders' reads onto it).
class GlInstanceBuffer {
public:
    static constexpr int kRowTexels = 1024; // ES: texels per row of the texture

    GlInstanceBuffer() = default;
    ~GlInstanceBuffer();
    GlInstanceBuffer(const GlInstanceBuffer&) = delete;
    GlInstanceBuffer& operator=(const GlInstanceBuffer&) = delete;

    void Init();
    // Replaces the contents (bytes must be a whole number of vec4 texels).
    void Upload(const void* data, size_t bytes);
    // Binds the texture to a texture unit.
    void Bind(int unit) const;
    // The most texels one buffer can hold on the current context.
    static int MaxTexels();

private:
    void Fill(const void* data, size_t bytes); // ES: into the bound texture

    unsigned buffer_ = 0, texture_ = 0;
    size_t capacity_ = 0; // bytes (ES: whole rows)
};

} // namespace platform
