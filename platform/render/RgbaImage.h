#pragma once
// RgbaImage: 8-bit RGBA pixels, top row first.
#include <cstdint>
#include <vector>

namespace cd {

struct RgbaPixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    // Pixel at column x, row y (0 is the top); transparent black outside the image.
    RgbaPixel At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {};
        const uint8_t* p =
            &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                    4];
        return {p[0], p[1], p[2], p[3]};
    }
};

}  // namespace cd
