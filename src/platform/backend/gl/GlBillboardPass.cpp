/*
 * Draws camera-facing sprites as soft discs in a single draw call. Init builds the shader, the
 * vertex array and the sprite buffer, and must succeed before Draw is used. Draw sorts the sprites
 * by depth, packs them into the buffer and lets the vertex shader build each quad from the vertex
 * number alone.
 */
#include "platform/backend/gl/GlBillboardPass.h"
#include "platform/backend/gl/GlApi.h"
#include <algorithm>

namespace platform {

namespace {

// Six vertices make one sprite and three texels describe it: vertex 7 is corner 1 of sprite 1,
// whose data starts at texel 3. Corners run from -1 to 1, so half the size is applied to make size
// the full width.
const char* kBillboardVertex = R"(#version 330 core
uniform samplerBuffer uSprites;  // per sprite: position + size, colour, rotation
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
flat out vec4 vColor;
const vec2 kCorners[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1));
void main() {
    int sprite = gl_VertexID / 6;
    vec2 corner = kCorners[gl_VertexID - sprite * 6];
    vec4 positionSize = texelFetch(uSprites, sprite * 3);
    float angle = texelFetch(uSprites, sprite * 3 + 2).x;
    float c = cos(angle), s = sin(angle);
    vec2 q = vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y) * (positionSize.w * 0.5);
    vec3 p = positionSize.xyz + uRight * q.x + uUp * q.y;
    vCorner = corner;
    vColor = texelFetch(uSprites, sprite * 3 + 1);
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Premultiplied output: a soft disc with a solid core.
const char* kBillboardFragment = R"(#version 330 core
in vec2 vCorner;
flat in vec4 vColor;
out vec4 fragColor;
void main() {
    float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, length(vCorner)));
    fragColor = vec4(vColor.rgb * a, a);
}
)";

} // namespace

GlBillboardPass::~GlBillboardPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlBillboardPass::Init(std::string* error) {
    if (!shader_.Build("billboard", kBillboardVertex, kBillboardFragment, error)) return false;
    shader_.Use();
    // The sampler reads texture unit 1, the unit Draw binds the sprites to; the two must agree.
    glUniform1i(shader_.Uniform("uSprites"), 1);
    glGenVertexArrays(1, &vao_);
    sprites_.Init();
    return true;
}

void GlBillboardPass::Draw(const std::vector<BillboardDraw>& billboards, const GlFrameView& view,
                           RenderStats& stats) {
    if (billboards.empty()) return;
    order_.clear();
    for (size_t i = 0; i < billboards.size(); ++i)
        order_.push_back({Vector3::Dot(billboards[i].position - view.cameraPosition, view.cameraForward),
                          static_cast<int>(i)});
    // Blending needs the farthest first: depths 2, 9 and 5 are drawn as 9, 5, 2. The stable sort
    // keeps sprites of equal depth in list order, so they do not swap between frames.
    std::stable_sort(order_.begin(), order_.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    instances_.clear();
    for (const auto& [depth, index] : order_) {
        const BillboardDraw& b = billboards[static_cast<size_t>(index)];
        // The field order is the texel order the vertex shader fetches, so both must change
        // together.
        instances_.push_back({{b.position.x, b.position.y, b.position.z, b.size},
                              {b.color.r, b.color.g, b.color.b, b.color.a},
                              {b.rotationDeg * Mathf::Deg2Rad, 0, 0, 0}});
    }
    shader_.Use();
    glUniformMatrix4fv(shader_.Uniform("uViewProjection"), 1, GL_FALSE, &view.viewProjection.m[0][0]);
    glUniform3f(shader_.Uniform("uRight"), view.cameraRight.x, view.cameraRight.y, view.cameraRight.z);
    glUniform3f(shader_.Uniform("uUp"), view.cameraUp.x, view.cameraUp.y, view.cameraUp.z);
    sprites_.Upload(instances_.data(), instances_.size() * sizeof(Instance));
    sprites_.Bind(1);
    // The vertex array holds no attributes, but a core profile needs one bound to draw.
    glBindVertexArray(vao_);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // Sprites are hidden by nearer geometry but write no depth themselves. Writing is turned on
    // again after the draw, since a depth clear also obeys this mask.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The shader has already multiplied colour by alpha, hence the source factor of one.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(instances_.size() * 6));
    glDepthMask(GL_TRUE);
    stats.billboards += static_cast<int>(instances_.size());
    ++stats.drawCalls;
}

} // namespace platform
