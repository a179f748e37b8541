/*
 * Looks up single pixels of a captured picture and saves it as a PNG file. Saving checks the size,
 * encodes the PNG in memory, writes and syncs it under a temporary name, then renames it over the
 * target. The order matters: until the rename, an older file under the target name is untouched.
 */
#include "platform/backend/gl/Screenshot.h"
#include "platform/core/Log.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace platform {

Color Screenshot::PixelAt(int x, int rowFromTop) const {
    if (x < 0 || rowFromTop < 0 || x >= width || rowFromTop >= height) return Color::clear();
    // Rows follow each other without padding, four bytes a pixel: in a picture 10 wide, column 3
    // of row 2 starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p =
        &rgba[(static_cast<size_t>(rowFromTop) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

namespace {

// The encoder hands over its output through this callback; `context` is the vector that SavePng
// passed in.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Writes every byte and syncs them; false (errno set) when any write fails, as on a full disk.
bool WriteAll(int fd, const std::vector<unsigned char>& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A write may take fewer bytes than asked, so the next one starts where this one stopped.
        done += static_cast<size_t>(n);
    }
    return ::fsync(fd) == 0;
}

} // namespace

bool Screenshot::SavePng(const std::string& path, std::string* error) const {
    auto fail = [&](const std::string& why) {
        std::string message = "screenshot " + path + ": " + why;
        Log::Error(message);
        if (error) *error = message;
        return false;
    };
    if (empty()) return fail("there are no pixels to write");
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return fail("pixel buffer does not match " + std::to_string(width) + "x" + std::to_string(height));
    std::vector<unsigned char> png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 4, rgba.data(), width * 4))
        return fail("cannot encode the picture");
    // Written whole beside the target first, so a failed write never destroys an older file of that name.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        // O_EXCL refuses a name already in use; EEXIST then moves on to the next attempt number,
        // while other errors end the search.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail(std::string("cannot write the file: ") + std::strerror(errno));
    bool written = WriteAll(fd, png);
    // Kept before close, which may overwrite errno.
    int err = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    if (!written) {
        std::remove(temp.c_str());
        return fail(std::string("cannot write the file: ") + std::strerror(err));
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int why = errno;
        std::remove(temp.c_str());
        return fail(std::string("cannot replace the file: ") + std::strerror(why));
    }
    return true;
}

} // namespace platform
