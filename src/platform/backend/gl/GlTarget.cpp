/*
 * Makes an offscreen framebuffer from two renderbuffers and frees it again. Renderbuffers are
 * enough because GlRenderer copies the picture out with a blit and does not sample it.
 */
#include "platform/backend/gl/GlTarget.h"
#include "platform/backend/gl/GlApi.h"

namespace platform {

bool GlTarget::Create(int width, int height) {
    Destroy();
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    // Deleting the bound framebuffer puts the binding back to 0, so the caller has to bind its own
    // again.
    Destroy();
    return false;
}

void GlTarget::Destroy() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteRenderbuffers(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    // Zeroed names make a second Destroy harmless and tell BindWorldTarget that there is no
    // target.
    fbo = color = depth = 0;
}

} // namespace platform
