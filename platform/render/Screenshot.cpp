/*
 * Moves pixels between the GL framebuffer, memory and image files, with RgbaImage as the common
 * form: four bytes a pixel, rows without padding, top row first. What Capture returns can go
 * straight to WritePng. Failure shows as an empty image, false or nullopt, and only WritePng logs
 * it.
 */
#include "platform/render/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include "platform/services/DevLog.h"

namespace cd {

RgbaImage Screenshot::Capture(int width, int height) {
    RgbaImage image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Packs rows without padding, to match the buffer sized above; the setting stays in the GL
    // context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL's rows start at the bottom.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> swap(row);
    // Swaps rows from both ends inwards: with height 5, rows 0 and 4, then 1 and 3, and the middle
    // row 2 stays put.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &image.pixels[static_cast<size_t>(y) * row];
        uint8_t* b = &image.pixels[static_cast<size_t>(height - 1 - y) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    // The window is opaque whatever alpha the blending left behind.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image;
}

bool Screenshot::WritePng(const std::string& path, const RgbaImage& image) {
    if (image.empty()) {
        DevLog::Error("Screenshot: nothing to write to " + path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                        image.width * 4)) {
        DevLog::Error("Screenshot: cannot write " + path);
        return false;
    }
    DevLog::Info("Screenshot: wrote " + path);
    return true;
}

std::optional<RgbaImage> Screenshot::ReadImage(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes the w * h * 4 copy below hold for grey or RGB files too.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) return std::nullopt;
    RgbaImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace cd
