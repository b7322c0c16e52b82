/*
 * Turns a pointer hold into a touch value on the pedal's axis, from Press until Release or until
 * the component is disabled.
 */
#include "platform/ui/OnScreenPedal.h"

#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"

namespace cd {

void OnScreenPedal::OnDisable() {
    Release();
}

void OnScreenPedal::Press() {
    held_ = true;
    Input::SetTouchAxis(axis, pressedValue);
}

void OnScreenPedal::Release() {
    // Without this check, disabling an idle pedal would release an axis that another control may
    // be holding.
    if (!held_) return;
    held_ = false;
    Input::ReleaseTouchAxis(axis);
}

void OnScreenPedal::Register() {
    TypeRegistry::Get()
        .Component<OnScreenPedal>("OnScreenPedal")
        .Field("axis", &OnScreenPedal::axis)
        .Field("pressedValue", &OnScreenPedal::pressedValue)
        .Field("sprite", &OnScreenPedal::sprite)
        .Field("label", &OnScreenPedal::label)
        .Field("color", &OnScreenPedal::color);
}

}  // namespace cd
