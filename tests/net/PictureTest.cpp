/*
 * Checks the decoding of image bytes into RGBA pixels, with PNGs encoded in memory by the stb
 * writer and one sample JPEG read from disk. The cases cover exact pixel values, dimensions, input
 * that gives no picture, and the side limit on both sides of its edge.
 */
#include "platform/net/Picture.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace cd {
namespace {

std::vector<std::uint8_t> EncodePng(int w, int h, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out;
    // The writer passes its output to the callback, which appends it to `out` through the void
    // pointer. The lambda must stay without captures to convert to a C function pointer. The last
    // argument is the row stride: w * 4 bytes for packed RGBA.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
            v->insert(v->end(), static_cast<std::uint8_t*>(data),
                      static_cast<std::uint8_t*>(data) + size);
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, so the failure shows up later, at the
    // decode.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PictureTest, PngDecodesToTheSamePixels) {
    // 2 x 2: red, green / blue, half-transparent white.
    const std::vector<std::uint8_t> rgba = {255, 0, 0,   255, 0,   255, 0,   255,
                                            0,   0, 255, 255, 255, 255, 255, 128};
    const auto picture = Picture::Decode(EncodePng(2, 2, rgba));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 2);
    EXPECT_EQ(picture->Height(), 2);
    EXPECT_EQ(picture->Pixels(), rgba);
    // The value reads 0xRRGGBBAA and x comes first: (1, 1) is the last four bytes, 255 255 255
    // 128, and (0, 1) is the blue pixel.
    EXPECT_EQ(picture->PixelAt(1, 1), 0xFFFFFF80u);
    EXPECT_EQ(picture->PixelAt(0, 1), 0x0000FFFFu);
}

TEST(PictureTest, SampleJpegDecodes) {
    const auto bytes = ReadFile(std::string(CITYDRIVE_SERVER_SAMPLE) +
                                "/CrossPromotion/Interstitials/org.citydrive.bikes.jpg");
    const auto picture = Picture::Decode(bytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 320);
    EXPECT_EQ(picture->Height(), 480);
    EXPECT_EQ(picture->Pixels().size(), 320u * 480u * 4u);
}

TEST(PictureTest, AnythingElseGivesNothing) {
    const std::vector<std::uint8_t> rgba(16 * 16 * 4, 200);
    std::vector<std::uint8_t> png = EncodePng(16, 16, rgba);
    // The cut keeps the PNG signature but loses the end of the file.
    std::vector<std::uint8_t> truncated(png.begin(),
                                        png.begin() + static_cast<long>(png.size() / 2));
    std::vector<std::uint8_t> bmp = {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 0x28, 0};
    std::vector<std::uint8_t> text = {'<', 'h', 't', 'm', 'l', '>'};
    for (const auto& bytes : {std::vector<std::uint8_t>{}, truncated, bmp, text})
        EXPECT_FALSE(Picture::Decode(bytes));
}

TEST(PictureTest, PicturesWiderOrTallerThanTheLimitAreRefused) {
    const int side = Picture::kMaxSide;
    // The limit is inclusive: kMaxSide itself decodes, one more is refused in either direction.
    EXPECT_TRUE(Picture::Decode(EncodePng(side, 1, std::vector<std::uint8_t>(side * 4, 9))));
    EXPECT_FALSE(
        Picture::Decode(EncodePng(side + 1, 1, std::vector<std::uint8_t>((side + 1) * 4, 9))));
    EXPECT_FALSE(
        Picture::Decode(EncodePng(1, side + 1, std::vector<std::uint8_t>((side + 1) * 4, 9))));
}

}  // namespace
}  // namespace cd
