#pragma once
#include "platform/core/Color.h"
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Pixels read back from a framebuffer: 8-bit RGBA, top row first.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at column x of the given row counted from the top.
    Color PixelAt(int x, int rowFromTop) const;
    // Writes a PNG file; on failure returns false, logs and says why in `error`, leaving any older file
    // of that name as it was.
    bool SavePng(const std::string& path, std::string* error = nullptr) const;
};

} // namespace platform
