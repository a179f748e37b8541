#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/gl/GlBillboardPass.h"
#include "platform/backend/gl/GlLinePass.h"
#include "platform/backend/gl/GlMeshPass.h"
#include "platform/backend/gl/GlUiPass.h"
#include "platform/core/Log.h"
#include <epoxy/gl.h>

namespace platform {

struct GlRenderer::Impl {
    GlRendererOptions options;
    GlMeshPass meshes;
    GlLinePass lines;
    GlBillboardPass billboards;
    GlUiPass ui;
    RenderStats stats;
    unsigned vao = 0; // bound while no pass draws, as core profiles want one
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
}

GlRenderer::~GlRenderer() {
    if (impl_->vao) glDeleteVertexArrays(1, &impl_->vao);
}

std::unique_ptr<GlRenderer> GlRenderer::Create(const GlRendererOptions& options, std::string* error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    Impl& m = *r->impl_;
    m.options = options;
    std::string why;
    if (!m.ui.Init(options.fontPath, options.boldFontPath, &why) || !m.meshes.Init(&why) ||
        !m.lines.Init(&why) || !m.billboards.Init(&why)) {
        std::string message = "cannot start the renderer: " + why;
        Log::Error(message);
        if (error) *error = message;
        return nullptr;
    }
    glGenVertexArrays(1, &m.vao);
    return r;
}

void GlRenderer::Render(const DrawList& list) {
    Render(list, list.screenWidth, list.screenHeight);
}

void GlRenderer::Render(const DrawList& list, int framebufferWidth, int framebufferHeight) {
    Impl& m = *impl_;
    m.stats = {};
    if (framebufferWidth <= 0 || framebufferHeight <= 0) return;

    GlFrameView view;
    view.width = framebufferWidth;
    view.height = framebufferHeight;
    view.uiScaleX = list.screenWidth > 0
                        ? static_cast<float>(framebufferWidth) / static_cast<float>(list.screenWidth)
                        : 1.0f;
    view.uiScaleY = list.screenHeight > 0
                        ? static_cast<float>(framebufferHeight) / static_cast<float>(list.screenHeight)
                        : 1.0f;
    const CameraDraw& cam = list.camera;
    view.view = cam.view;
    view.viewProjection = cam.projection * cam.view;
    view.cameraPosition = cam.position;
    // The view matrix's rows are the camera's axes in the world.
    view.cameraRight = Vector3{cam.view(0, 0), cam.view(0, 1), cam.view(0, 2)}.Normalized();
    view.cameraUp = Vector3{cam.view(1, 0), cam.view(1, 1), cam.view(1, 2)}.Normalized();
    view.cameraForward = Vector3{cam.view(2, 0), cam.view(2, 1), cam.view(2, 2)}.Normalized();
    view.orthographic = cam.orthographic;
    view.pixelsPerUnit = cam.projection(1, 1) * static_cast<float>(framebufferHeight) * 0.5f;

    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFrontFace(GL_CW);

    m.meshes.Prepare(list, view, m.options.contactShadows, m.stats);
    m.meshes.DrawOpaque(list, view, m.stats);
    m.meshes.DrawShadows(view, m.stats);
    m.lines.Draw(list.lines, view, false, m.stats);
    m.meshes.DrawTransparent(list, view, m.stats);
    m.billboards.Draw(list.billboards, view, m.stats);
    m.ui.Draw(list.ui, view, m.stats);
    m.lines.Draw(list.debugLines, view, true, m.stats);
    m.ui.Draw(list.overlay, view, m.stats);
    glBindVertexArray(m.vao);
}

void GlRenderer::Finish() {
    glFinish();
}

float GlRenderer::MeasureText(const std::string& utf8, float size, bool bold) {
    return impl_->ui.font().MeasureWidth(utf8, size, bold);
}

const RenderStats& GlRenderer::stats() const {
    return impl_->stats;
}

} // namespace platform
