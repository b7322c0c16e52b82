/*
 * Turns a pointer drag into two touch axis values: Begin fixes the centre, Drag writes the offset,
 * and End or disabling releases both axes.
 */
#include "platform/ui/OnScreenStick.h"

#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"

namespace cd {

void OnScreenStick::OnDisable() {
    End();
}

void OnScreenStick::Begin(Vector2 centre, Vector2 at) {
    held_ = true;
    centre_ = centre;
    // The first touch already counts as a drag, which needs held_ and centre_ set beforehand.
    Drag(at);
}

void OnScreenStick::Drag(Vector2 at) {
    if (!held_) return;
    Vector2 d = at - centre_;
    // A range of zero or less would divide by zero below.
    const float range = movementRange > 0 ? movementRange : 1;
    const float len = glm::length(d);
    // With a range of 60, an offset of (90, 120) is 150 long, shrinks to (36, 48) and gives (0.6,
    // 0.8).
    if (len > range) d *= range / len;
    value_ = d / range;
    Input::SetTouchAxis(horizontalAxis, value_.x);
    Input::SetTouchAxis(verticalAxis, value_.y);
}

void OnScreenStick::End() {
    if (!held_) return;
    held_ = false;
    value_ = {0, 0};
    Input::ReleaseTouchAxis(horizontalAxis);
    Input::ReleaseTouchAxis(verticalAxis);
}

void OnScreenStick::Register() {
    TypeRegistry::Get()
        .Component<OnScreenStick>("OnScreenStick")
        .Field("horizontalAxis", &OnScreenStick::horizontalAxis)
        .Field("verticalAxis", &OnScreenStick::verticalAxis)
        .Field("movementRange", &OnScreenStick::movementRange)
        .Field("baseColor", &OnScreenStick::baseColor)
        .Field("knobColor", &OnScreenStick::knobColor);
}

}  // namespace cd
