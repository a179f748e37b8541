#pragma once

namespace platform {

// An offscreen framebuffer with a colour and a depth-stencil buffer; needs a current context.
struct GlTarget {
    unsigned fbo = 0, color = 0, depth = 0;

    // Makes (or remakes) the target at the size and leaves it bound; false, with nothing left, when the
    // driver refuses that size.
    bool Create(int width, int height);
    void Destroy();
};

} // namespace platform
