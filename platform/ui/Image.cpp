/*
 * Registers the image's enums and fields, and turns the raw fill amount into one that is fit to
 * draw.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Reflection.h"

namespace cd {

float Image::shownFill() const {
    if (type != Type::Filled) return 1;
    // Clamping would let NaN through, so non-finite amounts show nothing; 1.4 becomes 1 and -0.2
    // becomes 0.
    return std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
}

void Image::Register() {
    auto& reg = TypeRegistry::Get();
    // These numbers match the order of the enumerators, so both must change together.
    reg.Enum<Type>("Image.Type", {{"Simple", 0}, {"Filled", 1}});
    reg.Enum<FillMethod>("Image.FillMethod",
                         {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
    reg.Component<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("overrideSprite", &Image::overrideSprite)
        .Field("color", &Image::color)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace cd
