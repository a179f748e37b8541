/*
 * Draws one frame in two halves: RenderWorld clears and draws the 3D scene, then RenderInterface
 * puts the interface, debug lines and overlay over it; Render runs both in turn. When the scale
 * comes out below 1, the world goes to an offscreen target first and is stretched into the
 * caller's framebuffer at the start of the second half. Impl carries the views, the framebuffer's
 * name and worldDrawn from one half to the other, so RenderInterface draws nothing without a
 * RenderWorld before it.
 */
#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/gl/FontLookup.h"
#include "platform/backend/gl/GlApi.h"
#include "platform/backend/gl/GlBillboardPass.h"
#include "platform/backend/gl/GlLinePass.h"
#include "platform/backend/gl/GlMeshPass.h"
#include "platform/backend/gl/GlTarget.h"
#include "platform/backend/gl/GlUiPass.h"
#include "platform/core/Log.h"
#include <algorithm>
#include <cmath>

namespace platform {

struct GlRenderer::Impl {
    GlRendererOptions options;
    GlMeshPass meshes;
    GlLinePass lines;
    GlBillboardPass billboards;
    GlUiPass ui;
    RenderStats stats;
    unsigned vao = 0; // bound while no pass draws, as core profiles want one
    // The world's own smaller target when it is drawn below full size.
    GlTarget world;
    int worldWidth = 0, worldHeight = 0;
    float worldScale = 1;
    // Between the two halves of a frame: the caller's framebuffer and the views of both.
    GLint target = 0;
    GlFrameView view, worldView;
    bool worldDrawn = false;

    float ScaleFor(int width, int height) const;
    bool BindWorldTarget(int width, int height);
};

// A positive renderScale is used as given, within the clamp; otherwise the scale comes from the
// pixel budget. The square root is there because the scale applies to both sides: 1920 x 1080 is
// four times a budget of 518400 pixels, so each side is halved.
float GlRenderer::Impl::ScaleFor(int width, int height) const {
    float scale = options.renderScale;
    if (scale <= 0) {
        double pixels = static_cast<double>(width) * static_cast<double>(height);
        scale = options.maxWorldPixels > 0 && pixels > options.maxWorldPixels
                    ? static_cast<float>(std::sqrt(options.maxWorldPixels / pixels))
                    : 1.0f;
    }
    // Below a quarter the picture falls apart; near 1 stretching costs more than it saves.
    scale = std::clamp(scale, 0.25f, 1.0f);
    // A scale of 0.99 becomes 1, which makes RenderWorld skip the offscreen target.
    return scale > 0.98f ? 1.0f : scale;
}

// Reuses the target while its size stays the same and remakes it otherwise; either way it is bound
// on success. After a failure world.fbo is 0, so the next frame tries again instead of matching
// the old size.
bool GlRenderer::Impl::BindWorldTarget(int width, int height) {
    if (world.fbo && width == worldWidth && height == worldHeight) {
        glBindFramebuffer(GL_FRAMEBUFFER, world.fbo);
        return true;
    }
    if (!world.Create(width, height)) {
        Log::Warning("cannot make the world's smaller target; drawing it at full size");
        return false;
    }
    worldWidth = width;
    worldHeight = height;
    return true;
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
}

// GlTarget has no destructor, so world is destroyed by hand. The interface pass deletes its GL
// objects when impl_ goes, after this body, so the context must stay current until then.
GlRenderer::~GlRenderer() {
    if (impl_->vao) glDeleteVertexArrays(1, &impl_->vao);
    impl_->world.Destroy();
}

std::unique_ptr<GlRenderer> GlRenderer::Create(const GlRendererOptions& options, std::string* error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    Impl& m = *r->impl_;
    m.options = options;
    std::string why;
    std::string regular = options.fontPath.empty() ? FindFontFile("DejaVu Sans", "Book") : options.fontPath;
    std::string bold =
        options.boldFontPath.empty() ? FindFontFile("DejaVu Sans", "Bold") : options.boldFontPath;
    if (regular.empty() || bold.empty())
        why = "the font DejaVu Sans is not installed (package fonts-dejavu-core)";
    // The chain stops at the first failure, so `why` holds that reason and later passes are not
    // started. A renderer dropped here still has vao 0, which the destructor skips.
    if (!why.empty() || !m.ui.Init(regular, bold, &why) || !m.meshes.Init(&why) || !m.lines.Init(&why) ||
        !m.billboards.Init(&why)) {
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
    RenderWorld(list, framebufferWidth, framebufferHeight);
    RenderInterface(list);
}

void GlRenderer::SetRenderScale(float scale) {
    // Changes the option and not worldScale, so a call between the two halves does not upset the
    // stretch of the world already drawn.
    impl_->options.renderScale = scale;
}

void GlRenderer::RenderWorld(const DrawList& list, int framebufferWidth, int framebufferHeight) {
    Impl& m = *impl_;
    m.stats = {};
    // Cleared before the size check, so a frame with an empty framebuffer skips its interface too.
    m.worldDrawn = false;
    if (framebufferWidth <= 0 || framebufferHeight <= 0) return;

    GlFrameView view;
    view.width = framebufferWidth;
    view.height = framebufferHeight;
    // A list 800 wide drawn into 1600 pixels gives 2; a list without a size gets 1 instead of a
    // division by zero.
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
    // Clip space spans 2 over the height, hence the half: with projection(1, 1) = 1 and 1080 rows,
    // one unit covers 540 pixels, in a perspective view at distance 1.
    view.pixelsPerUnit = cam.projection(1, 1) * static_cast<float>(framebufferHeight) * 0.5f;

    // The world goes to its own smaller target when asked, then is stretched into the caller's.
    GLint& target = m.target;
    target = 0;
    m.worldScale = m.ScaleFor(framebufferWidth, framebufferHeight);
    GlFrameView world = view;
    if (m.worldScale < 1) {
        // Read before BindWorldTarget, which replaces this binding.
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        // The minimum matters for tiny framebuffers: 1 pixel at 0.25 rounds to 0.
        world.width = std::max(1, static_cast<int>(std::lround(framebufferWidth * m.worldScale)));
        world.height = std::max(1, static_cast<int>(std::lround(framebufferHeight * m.worldScale)));
        if (m.BindWorldTarget(world.width, world.height)) {
            world.pixelsPerUnit = cam.projection(1, 1) * static_cast<float>(world.height) * 0.5f;
        } else {
            // The attempt has changed the binding, so the caller's framebuffer is bound again and
            // takes the world at full size.
            m.worldScale = 1;
            world = view;
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        }
    }

    glViewport(0, 0, world.width, world.height);
    // glClear obeys the scissor test and the depth mask, so settings left from earlier drawing
    // could keep parts from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFrontFace(GL_CW);

    m.meshes.Prepare(list, world, m.options.contactShadows, m.stats);
    m.meshes.DrawOpaque(list, world, m.stats);
    m.meshes.DrawShadows(world, m.stats);
    // The line list is passed twice: InScene here, before the transparent meshes, and OverScene
    // after the billboards.
    m.lines.Draw(list.lines, world, false, m.stats, GlLinePass::Only::InScene);
    m.meshes.DrawTransparent(list, world, m.stats);
    m.billboards.Draw(list.billboards, world, m.stats);
    m.lines.Draw(list.lines, world, true, m.stats, GlLinePass::Only::OverScene);
    m.view = view;
    m.worldView = world;
    m.worldDrawn = true;
    // The driver starts on the world now, while the caller gathers the interface.
    glFlush();
}

void GlRenderer::RenderInterface(const DrawList& list) {
    Impl& m = *impl_;
    if (!m.worldDrawn) return;
    m.worldDrawn = false;
    const GlFrameView& view = m.view;
    const GlFrameView& world = m.worldView;
    const GLint target = m.target;
    const int framebufferWidth = view.width, framebufferHeight = view.height;
    // At full size nothing is bound here, so the caller's framebuffer and the viewport must still
    // be as RenderWorld left them.
    if (m.worldScale < 1) {
        // The scissor test would cut the blit as well.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.world.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
        glBlitFramebuffer(0, 0, world.width, world.height, 0, 0, framebufferWidth, framebufferHeight,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        // Sets the read binding back too, which the blit had left on the world's target.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(0, 0, framebufferWidth, framebufferHeight);
    }
    m.ui.Draw(list.ui, view, m.stats);
    m.lines.Draw(list.debugLines, view, true, m.stats);
    m.ui.Draw(list.overlay, view, m.stats);
    glBindVertexArray(m.vao);
}

void GlRenderer::Finish() {
    glFinish();
}

const RenderStats& GlRenderer::stats() const {
    return impl_->stats;
}

float GlRenderer::worldScale() const {
    return impl_->worldScale;
}

} // namespace platform
