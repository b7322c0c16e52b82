/*
 * Registers the canvas's fields and works out its pixels-per-unit scale.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Reflection.h"

namespace cd {

float Canvas::ScaleFor(Vector2 screen) const {
    // Both logarithms need positive ratios, so an unset or collapsed size gives a scale of 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms makes the mean geometric: a 1920 x 720 window on 1280 x 720 at 0.5 gives
    // sqrt(1.5 * 1), about 1.22.
    return std::exp2(w + (h - w) * m);
}

void Canvas::Register() {
    TypeRegistry& reg = TypeRegistry::Get();
    reg.Enum<Navigation>("Canvas.Navigation", {{"Off", 0}, {"WhilePaused", 1}, {"Always", 2}});
    reg.Component<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("navigation", &Canvas::navigation);
}

}  // namespace cd
