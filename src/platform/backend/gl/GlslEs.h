#pragma once
#include <string>
#include <string_view>

namespace platform {

// The GL backend's shaders are written in GLSL 3.30 core. For OpenGL ES 3.0 (WebGL2) this gives the same
// shader in GLSL ES 3.00: the version line becomes "#version 300 es" with high precision by default, and
// the buffer textures, which ES lacks, become float textures of `rowTexels` texels a row, read through
// tfTexel(sampler, index) wherever the source reads texelFetch(samplerBuffer, index).
std::string GlslForEs(std::string_view source, int rowTexels);

} // namespace platform
