#pragma once
// Image: a sprite drawn in the element's rectangle, tinted by `color`.
// Sprites are named (SpriteLibrary: shapes, icons, and pictures the game
// loaded). `overrideSprite`, when set, is drawn instead of `sprite`.
// A Filled image shows only `fillAmount` (0..1) of itself: a horizontal fill
// grows from the left (origin 0) or the right (1), a vertical one from the
// bottom (0) or the top (1), a radial one sweeps from 12 o'clock, clockwise
// unless `fillClockwise` is off.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace cd {

class Image : public Component {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;          // empty: a plain rounded rectangle
    std::string overrideSprite;  // drawn instead of `sprite` when not empty
    Color color{1, 1, 1, 1};
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool raycastTarget = true;
    bool preserveAspect = false;  // fit the sprite's shape in the rectangle

    // The sprite that is drawn: the override when set, else `sprite`.
    const std::string& shownSprite() const {
        return overrideSprite.empty() ? sprite : overrideSprite;
    }
    // `fillAmount` clamped to 0..1 (1 for a Simple image).
    float shownFill() const;

    static void Register();
};

}  // namespace cd
