#pragma once
// Picture: a decoded PNG or JPEG in memory, always 8-bit RGBA, rows from the
// top. Decoding never trusts the input: malformed data or a picture larger
// than kMaxSide on either side gives nothing.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace cd {

class Picture {
  public:
    static constexpr int kMaxSide = 8192;

    // Decodes PNG or JPEG bytes; nothing for anything else.
    static std::optional<Picture> Decode(std::span<const std::uint8_t> bytes);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // width * height * 4 bytes, RGBA.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // Colour at (x, y) as 0xRRGGBBAA; x, y must be inside the picture.
    std::uint32_t PixelAt(int x, int y) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace cd
