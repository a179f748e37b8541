/*
 * Reads single pixels from a captured image and saves it as a PNG through stb_image_write. Saving
 * checks the buffer, writes a temporary file and renames it into place; a failing step logs, fills
 * the optional error and returns false.
 */
#include "platform/backend/gl/Screenshot.h"
#include "platform/core/Log.h"
#include <cstdio>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace platform {

Color Screenshot::PixelAt(int x, int rowFromTop) const {
    if (x < 0 || rowFromTop < 0 || x >= width || rowFromTop >= height) return Color::clear();
    // Rows are packed without padding, four bytes a pixel: with width 4, column 1 of row 2 starts
    // at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p =
        &rgba[(static_cast<size_t>(rowFromTop) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Screenshot::SavePng(const std::string& path, std::string* error) const {
    auto fail = [&](const std::string& why) {
        std::string message = "screenshot " + path + ": " + why;
        Log::Error(message);
        if (error) *error = message;
        return false;
    };
    if (empty()) return fail("there are no pixels to write");
    // The PNG writer gets a bare pointer and reads width * height * 4 bytes, so a shorter buffer
    // would be overrun.
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return fail("pixel buffer does not match " + std::to_string(width) + "x" + std::to_string(height));
    // Written beside the target first, so a failed write never destroys an older file of that name.
    std::string temp = path + ".part";
    if (!stbi_write_png(temp.c_str(), width, height, 4, rgba.data(), width * 4)) {
        std::remove(temp.c_str());
        return fail("cannot write the file (missing folder or no permission?)");
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return fail("cannot replace the file");
    }
    return true;
}

} // namespace platform
