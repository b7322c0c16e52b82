/*
 * Decodes a PNG or JPEG held in memory into 8-bit RGBA and reads single pixels back as packed
 * integers. Decode() runs its cheap tests first (length, signature, dimensions) and gives up at
 * the first failure. Rows are stored without padding, which PixelAt() relies on.
 */
#include "platform/net/Picture.h"

#include <stb_image.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <iterator>

namespace cd {
namespace {

// Only the two formats the server ships; stb alone would also take BMP, GIF,
// PSD and more, a larger surface for hostile input.
bool IsPng(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t kMagic[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() >= sizeof kMagic && std::equal(std::begin(kMagic), std::end(kMagic), b.begin());
}

bool IsJpeg(std::span<const std::uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

}  // namespace

std::optional<Picture> Picture::Decode(std::span<const std::uint8_t> bytes) {
    // stb takes the length as an int, so the range is checked before the cast below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    if (!IsPng(bytes) && !IsJpeg(bytes)) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    // Reads only the header, so oversized dimensions are refused before memory for the pixels is
    // allocated.
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) return std::nullopt;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
    // The final 4 makes stb deliver RGBA whatever the file holds; channels receives the file's own
    // count.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (pixels == nullptr) return std::nullopt;
    Picture picture;
    picture.width_ = w;
    picture.height_ = h;
    picture.pixels_.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    stbi_image_free(pixels);
    return picture;
}

std::uint32_t Picture::PixelAt(int x, int y) const {
    assert(x >= 0 && x < width_ && y >= 0 && y < height_ && "Picture::PixelAt outside the picture");
    // In a picture 10 wide, x 3 and y 2 give (2 * 10 + 3) * 4 = 92.
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u;
    // Red lands in the top byte and alpha in the lowest: opaque red is 0xFF0000FF.
    return (std::uint32_t{pixels_[i]} << 24) | (std::uint32_t{pixels_[i + 1]} << 16) |
           (std::uint32_t{pixels_[i + 2]} << 8) | std::uint32_t{pixels_[i + 3]};
}

}  // namespace cd
