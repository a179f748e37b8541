#include "platform/backend/gl/GlInstanceBuffer.h"
#include <algorithm>
#include <epoxy/gl.h>

namespace platform {

GlInstanceBuffer::~GlInstanceBuffer() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

void GlInstanceBuffer::Init() {
    glGenBuffers(1, &buffer_);
    glGenTextures(1, &texture_);
    // A buffer texture needs storage before it is attached.
    Upload(nullptr, 0);
}

void GlInstanceBuffer::Upload(const void* data, size_t bytes) {
    glBindBuffer(GL_TEXTURE_BUFFER, buffer_);
    bool grown = bytes > capacity_ || capacity_ == 0;
    if (grown) capacity_ = std::max({bytes, capacity_ * 2, size_t{4096}});
    // Fresh storage each frame: the driver need not wait for draws of the last one.
    glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_TEXTURE_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    if (grown) {
        glBindTexture(GL_TEXTURE_BUFFER, texture_);
        glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, buffer_);
    }
}

void GlInstanceBuffer::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_BUFFER, texture_);
}

} // namespace platform
