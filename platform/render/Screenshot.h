#pragma once
// Screenshot: reading back what was drawn and writing it as a PNG.
#include <optional>
#include <string>

#include "platform/render/RgbaImage.h"

namespace cd {

class Screenshot {
  public:
    // The current read framebuffer (the back buffer of the window: call after
    // drawing and before presenting), top row first. Needs a current GL context.
    static RgbaImage Capture(int width, int height);
    // Writes a PNG; false (with an error line) when the file cannot be written.
    static bool WritePng(const std::string& path, const RgbaImage& image);
    // Reads a PNG or JPEG file as RGBA; empty when it cannot be read.
    static std::optional<RgbaImage> ReadImage(const std::string& path);
};

}  // namespace cd
