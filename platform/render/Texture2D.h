#pragma once
// Texture2D: a picture made in code from a pattern and two colours, so the
// repository carries no image files. The vehicle looks are five of these.
// Pixels are made on first use and again after a field changed.
//
// Patterns (u across, v up, both 0..1):
//   Solid     baseColor everywhere
//   Stripes   `stripeCount` racing stripes of accentColor along v
//   Checker   a band of accentColor / baseColor checks across the middle
//   TwoTone   accentColor below v = 0.45, baseColor above, a thin line between
//   Flames    accentColor tongues licking up from the bottom
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace cd {

enum class TexturePattern : int { Solid = 0, Stripes = 1, Checker = 2, TwoTone = 3, Flames = 4 };

class Texture2D : public Component {
  public:
    int width = 64;
    int height = 64;
    TexturePattern pattern = TexturePattern::Solid;
    Color baseColor{1, 1, 1, 1};
    Color accentColor{0, 0, 0, 1};
    int stripeCount = 2;

    // Colour of the pixel at (x, y), y = 0 the bottom row; clamped to the edges.
    Color GetPixel(int x, int y);
    // Mean colour of all pixels: what a flat-shaded surface shows of it.
    Color averageColor();

    static void Register();

  private:
    void Build();
    bool Stale() const;

    struct Key {
        int w, h, pattern, stripes;
        Color base, accent;
        bool operator==(const Key&) const = default;
    };
    Key KeyNow() const;

    std::vector<Color> pixels_;
    Color average_{1, 1, 1, 1};
    Key built_{};
    bool hasBuilt_ = false;
};

}  // namespace cd
