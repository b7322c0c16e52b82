/*
 * Paints a small picture in memory from a pattern, two colours and a size, and answers pixel and
 * mean-colour queries from it. Both queries first compare the current fields with a key saved at
 * the last build and repaint when they differ, so callers can change the public fields freely and
 * need not announce it. One pass fills the pixels and sums the mean, which keeps the two in step.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Reflection.h"

namespace cd {
namespace {

bool InStripe(float u, int count) {
    if (count <= 0) return false;
    // Stripes 8% wide, spread evenly over the middle half.
    for (int i = 1; i <= count; ++i) {
        // Centres split the middle half into count + 1 equal gaps: two stripes sit at u = 0.417
        // and 0.583, a single one at 0.5.
        const float centre = 0.25f + 0.5f * static_cast<float>(i) / static_cast<float>(count + 1);
        if (std::abs(u - centre) < 0.04f) return true;
    }
    return false;
}

}  // namespace

Texture2D::Key Texture2D::KeyNow() const {
    return {width, height, static_cast<int>(pattern), stripeCount, baseColor, accentColor};
}

// hasBuilt_ covers the first query, when no key has been saved yet.
bool Texture2D::Stale() const {
    return !hasBuilt_ || !(built_ == KeyNow());
}

// The clamp to 1..1024 keeps the buffer non-empty, so the divisions by w, h and n below are never
// by zero.
void Texture2D::Build() {
    const int w = std::clamp(width, 1, 1024);
    const int h = std::clamp(height, 1, 1024);
    pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), baseColor);
    double sum[4] = {0, 0, 0, 0};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Samples at pixel centres: with w = 64, column 0 has u = 0.0078 and column 63 has
            // 0.9922.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            bool accent = false;
            switch (pattern) {
                case TexturePattern::Solid:
                    break;
                case TexturePattern::Stripes:
                    accent = InStripe(u, stripeCount);
                    break;
                case TexturePattern::Checker:
                    // Cells alternate by the parity of column plus row. At u = 0.1, v = 0.5 both
                    // are 1, the sum 2 is even, and the pixel stays baseColor.
                    accent = v > 0.4f && v < 0.6f &&
                             (static_cast<int>(u * 16) + static_cast<int>((v - 0.4f) * 16)) % 2;
                    break;
                case TexturePattern::TwoTone:
                    accent = v < 0.45f || std::abs(v - 0.5f) < 0.02f;
                    break;
                // The two waves add up to at most 0.18, so the tongue tips lie between v = 0.04
                // and 0.40.
                case TexturePattern::Flames: {
                    const float tongue =
                        0.22f + 0.12f * std::sin(u * 6 * math::kPi) + 0.06f * std::sin(u * 23.f);
                    accent = v < tongue;
                    break;
                }
            }
            Color& c =
                pixels_[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            if (accent) c = accentColor;
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
            sum[3] += c.a;
        }
    }
    const double n = static_cast<double>(pixels_.size());
    average_ = {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n),
                static_cast<float>(sum[2] / n), static_cast<float>(sum[3] / n)};
    built_ = KeyNow();
    hasBuilt_ = true;
}

// Repeats Build's size clamp, because the row stride must match the one the buffer was filled
// with.
Color Texture2D::GetPixel(int x, int y) {
    if (Stale()) Build();
    const int w = std::clamp(width, 1, 1024);
    const int h = std::clamp(height, 1, 1024);
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
}

Color Texture2D::averageColor() {
    if (Stale()) Build();
    return average_;
}

// The numbers given here must match the enumerators of TexturePattern.
void Texture2D::Register() {
    TypeRegistry::Get().Enum<TexturePattern>(
        "TexturePattern",
        {{"Solid", 0}, {"Stripes", 1}, {"Checker", 2}, {"TwoTone", 3}, {"Flames", 4}});
    TypeRegistry::Get()
        .Component<Texture2D>("Texture2D")
        .Field("width", &Texture2D::width)
        .Field("height", &Texture2D::height)
        .Field("pattern", &Texture2D::pattern)
        .Field("baseColor", &Texture2D::baseColor)
        .Field("accentColor", &Texture2D::accentColor)
        .Field("stripeCount", &Texture2D::stripeCount)
        .Method("averageColor", &Texture2D::averageColor);
}

}  // namespace cd
