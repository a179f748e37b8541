/*
 * Expands line strips into camera-facing triangles on the CPU and draws the selected ones in a
 * single call. Draw computes one side vector per point, builds two triangles per segment from
 * them, then uploads the lot to a streamed buffer. Init must have succeeded before Draw, because
 * it builds the shader and the vertex array that Draw binds. Draw leaves culling off and blending
 * on, so whatever follows has to set its own state.
 */
#include "platform/backend/gl/GlLinePass.h"
#include "platform/backend/gl/GlApi.h"
#include <algorithm>

namespace platform {

namespace {

const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aPattern;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vPattern;
void main() {
    vColor = aColor;
    vPattern = aPattern;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vPattern;
out vec4 fragColor;
void main() {
    // Dashes: the first half of every pattern period is drawn, the rest left out.
    if (vPattern.y > 0.5 && fract(vPattern.x) >= 0.5) discard;
    fragColor = vColor;
}
)";

} // namespace

GlLinePass::~GlLinePass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

// The attribute numbers and formats here must match the shader's layout locations and the fields
// of Vertex. A failed shader build returns before any GL object is created.
bool GlLinePass::Init(std::string* error) {
    if (!shader_.Build("line", kLineVertex, kLineFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, pattern)));
    glBindVertexArray(0);
    return true;
}

void GlLinePass::Draw(const std::vector<LineDraw>& lines, const GlFrameView& view, bool onTop,
                      RenderStats& stats, Only only) {
    vertices_.clear();
    for (const LineDraw& line : lines) {
        // This filter goes by the line's own flag, while the onTop argument only chooses the depth
        // state for the whole call.
        if ((only == Only::InScene && line.onTop) || (only == Only::OverScene && !line.onTop)) continue;
        const auto& p = line.points;
        size_t n = p.size();
        if (n < 2) continue;
        // A closed strip of two points would run over its one segment twice, so it is treated as
        // open.
        bool loop = line.loop && n > 2;
        // Each point gets a side vector across the ribbon, perpendicular to the strip and to the view ray.
        sides_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            Vector3 prev = i > 0 ? p[i - 1] : (loop ? p[n - 1] : p[i]);
            Vector3 next = i + 1 < n ? p[i + 1] : (loop ? p[0] : p[i]);
            Vector3 tangent = (next - p[i]).Normalized() + (p[i] - prev).Normalized();
            Vector3 toCamera = view.orthographic ? -view.cameraForward : view.cameraPosition - p[i];
            Vector3 side = Vector3::Cross(tangent, toCamera).Normalized();
            // A strip pointing straight at the camera has no perpendicular, so the camera's up
            // vector stands in.
            if (side == Vector3::zero()) side = view.cameraUp;
            float depth = std::max(Vector3::Dot(p[i] - view.cameraPosition, view.cameraForward), 0.01f);
            // Under perspective a pixel covers more world space with distance: at depth 10 and 500
            // pixels per unit it is 0.02 wide, so a line of width 0.005 gets half of 0.02 to each
            // side.
            float onePixel = (view.orthographic ? 1.0f : depth) / std::max(view.pixelsPerUnit, 1e-3f);
            sides_[i] = side * (std::max(line.width, onePixel) * 0.5f);
        }
        size_t segments = loop ? n : n - 1;
        // u runs from 0 at the first point to 1 at the end of the strip, by length.
        float total = 0;
        for (size_t i = 0; i < segments; ++i)
            total += Vector3::Distance(p[i], p[(i + 1) % n]);
        float dashed = line.dashed ? 1.0f : 0.0f;
        auto push = [&](Vector3 v, float u) {
            // u spans the whole strip, so a scale of 10 gives ten dash periods whatever the
            // length.
            float coord = u * line.textureScale.x + line.textureOffset.x;
            vertices_.push_back(
                {{v.x, v.y, v.z}, {line.color.r, line.color.g, line.color.b, line.color.a}, {coord, dashed}});
        };
        float along = 0;
        for (size_t i = 0; i < segments; ++i) {
            size_t j = (i + 1) % n;
            float next = along + Vector3::Distance(p[i], p[j]);
            float ua = total > 0 ? along / total : 0, ub = total > 0 ? next / total : 0;
            Vector3 a0 = p[i] - sides_[i], a1 = p[i] + sides_[i];
            Vector3 b0 = p[j] - sides_[j], b1 = p[j] + sides_[j];
            // Neighbouring segments share the side vectors at their common point, so the ribbon
            // has no gaps at corners.
            push(a0, ua), push(a1, ua), push(b1, ub);
            push(a0, ua), push(b1, ub), push(b0, ub);
            along = next;
        }
        stats.lineSegments += static_cast<int>(segments);
    }
    if (vertices_.empty()) return;
    shader_.Use();
    glUniformMatrix4fv(shader_.Uniform("uViewProjection"), 1, GL_FALSE, &view.viewProjection.m[0][0]);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    // Fresh storage each time lets the driver leave data still in use by earlier draws alone
    // instead of waiting for it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (onTop) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++stats.drawCalls;
}

} // namespace platform
