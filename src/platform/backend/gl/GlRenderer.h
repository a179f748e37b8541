#pragma once
#include "platform/backend/gl/GlFrame.h"
#include "platform/render/DrawList.h"
#include <memory>
#include <string>

namespace platform {

struct GlRendererOptions {
    // Font files; empty: DejaVu Sans and its bold face, found through the system's font configuration.
    std::string fontPath, boldFontPath;
    bool contactShadows = true; // soft dark blobs on the ground under shadow casters
    // Size of the world's image as a fraction of the framebuffer's, stretched to fit before the interface is
    // drawn sharp over it: 1 draws the world at full size; 0 picks the largest with at most maxWorldPixels.
    float renderScale = 0;
    int maxWorldPixels = 540 * 960;
};

// Draws a frame's DrawList with OpenGL 3.3: lit instanced primitives, contact shadows, lines, particles,
// then the interface, debug lines and the overlay. Needs the window's context current.
class GlRenderer {
public:
    // Null with the reason in `error` (also logged), e.g. a missing font file.
    static std::unique_ptr<GlRenderer> Create(const GlRendererOptions& options = {},
                                              std::string* error = nullptr);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws into the bound framebuffer, whose size is the list's screen size.
    void Render(const DrawList& list);
    // Draws into a framebuffer of another size; interface pixels are scaled to it.
    void Render(const DrawList& list, int framebufferWidth, int framebufferHeight);
    // Render in two halves, so the caller can gather the interface while the driver draws the world: the
    // world (handed to the driver at once), then its stretch to the framebuffer and the interface over it.
    void RenderWorld(const DrawList& list, int framebufferWidth, int framebufferHeight);
    void RenderInterface(const DrawList& list);
    // The world's scale from the next frame on (as GlRendererOptions::renderScale).
    void SetRenderScale(float scale);

    // Waits until everything drawn so far is finished (for timing).
    void Finish();

    const RenderStats& stats() const;
    // Fraction of the framebuffer's size the world was last drawn at (1: full size).
    float worldScale() const;

private:
    GlRenderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
