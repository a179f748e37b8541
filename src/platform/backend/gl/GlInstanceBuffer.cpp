/*
 * Holds per-instance data in a texture that shaders read texel by texel, 16 bytes (four floats)
 * each. Desktop builds use a buffer texture, the web build a 2D texture filled row by row. Init
 * comes first, then Upload replaces the contents and Bind makes them visible to a draw. Storage
 * grows when needed and does not shrink.
 */
#include "platform/backend/gl/GlInstanceBuffer.h"
#include "platform/backend/gl/GlApi.h"
#include <algorithm>

namespace platform {

GlInstanceBuffer::~GlInstanceBuffer() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

#ifndef TF_GLES

void GlInstanceBuffer::Init() {
    glGenBuffers(1, &buffer_);
    glGenTextures(1, &texture_);
    // A buffer texture needs storage before it is attached.
    Upload(nullptr, 0);
}

void GlInstanceBuffer::Upload(const void* data, size_t bytes) {
    glBindBuffer(GL_TEXTURE_BUFFER, buffer_);
    // The test for 0 lets the empty upload from Init create the first storage and attach it.
    bool grown = bytes > capacity_ || capacity_ == 0;
    // Doubling keeps regrowth rare: with 4096 bytes held, a request for 5000 makes 8192.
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
    // The chosen unit stays active afterwards, so later texture binds land on it.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_BUFFER, texture_);
}

int GlInstanceBuffer::MaxTexels() {
    GLint texels = 0;
    glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &texels);
    return texels;
}

#else

namespace {
constexpr size_t kRowBytes = GlInstanceBuffer::kRowTexels * 16;
}

void GlInstanceBuffer::Init() {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Float textures are not filterable: texelFetch reads them, and nearest keeps them complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    Fill(nullptr, 0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

void GlInstanceBuffer::Upload(const void* data, size_t bytes) {
    // Uploading binds the texture to the active unit: what was bound there (a pass's own texture) comes back.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture_);
    Fill(data, bytes);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

void GlInstanceBuffer::Fill(const void* data, size_t bytes) {
    if (bytes > capacity_ || capacity_ == 0) {
        // Rounds up to whole rows and at least doubles: with 2 rows held, data for 3 rows makes 4
        // and data for 5 makes 5.
        size_t rows = std::max<size_t>({(bytes + kRowBytes - 1) / kRowBytes, capacity_ / kRowBytes * 2, 1});
        capacity_ = rows * kRowBytes;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kRowTexels, static_cast<GLsizei>(rows), 0, GL_RGBA,
                     GL_FLOAT, nullptr);
    }
    if (!bytes) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // An upload is a rectangle, so whole rows go first and the partly filled last row goes
    // separately, which avoids reading past the end of data. The size should be a multiple of 16,
    // as a partial texel is not sent.
    size_t texels = bytes / 16, full = texels / kRowTexels, rest = texels % kRowTexels;
    const auto* bytesIn = static_cast<const unsigned char*>(data);
    if (full)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kRowTexels, static_cast<GLsizei>(full), GL_RGBA, GL_FLOAT,
                        bytesIn);
    if (rest)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(full), static_cast<GLsizei>(rest), 1, GL_RGBA,
                        GL_FLOAT, bytesIn + full * kRowBytes);
}

void GlInstanceBuffer::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture_);
}

int GlInstanceBuffer::MaxTexels() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    // The width is fixed, so only the height limit of a texture bounds the count.
    return size * kRowTexels; // rows of the tallest texture
}

#endif

} // namespace platform
