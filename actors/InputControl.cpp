/*
 * Samples the look axes on each physics step and leaves the outcome in lookX and lookY, which
 * SmoothMouseLook reads in its own Update. The accelerated pair goes through the dead zone first,
 * and the pointer or touch term is added afterwards, so that term is not subject to the dead zone.
 */
#include "actors/InputControl.h"

#include <cmath>

#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/Time.h"

namespace cd {

void InputControl::Awake() {
    ClaimInstance(this, instance);
}

InputControl::~InputControl() {
    ReleaseInstance(this, instance);
}

float InputControl::AccelerateInput(float input) const {
    // The first factor carries the sign and the second the size. At 60 frames per second with a
    // speed factor of 1, an input of -0.5 gives -0.25. accelerationInputF must not be zero.
    return (input / accelerationInputF) * (std::fabs(input) * accelerationInputF) *
           Time::smoothDeltaTime * 60.f * accelerationSpeedSmoothF;
}

void InputControl::FixedUpdate() {
    const float rawX = Input::GetAxis(lookStringX);
    const float rawY = Input::GetAxis(lookStringY);
    lookInput = {AccelerateInput(rawX), AccelerateInput(rawY)};

    const float m = glm::length(lookInput);
    // With a dead zone of 0.2, a length of 0.6 becomes 0.5 and the direction is kept. The extra
    // tests prevent a division by zero when the stick is at rest or the dead zone is 1. Lengths
    // above 1 are not capped.
    if (m >= deadzone && m > 0 && deadzone < 1.f)
        lookInput = lookInput / m * ((m - deadzone) / (1.f - deadzone));
    else
        lookInput = {0, 0};

    if (!mobileInput) {
        lookX = Input::GetAxis("Mouse X") + lookInput.x;
        lookY = Input::GetAxis("Mouse Y") + lookInput.y;
    } else {
        // At 60 frames per second and a gain of 1 this is 10, so a raw axis of 0.5 adds 5.
        const float touch = accelerationValueBASIC * Time::smoothDeltaTime * 60.f * 10.f;
        lookX = lookInput.x + rawX * touch;
        lookY = lookInput.y + rawY * touch;
    }
}

void InputControl::Register() {
    TypeRegistry::Get()
        .Component<InputControl>("InputControl")
        .Field("deadzone", &InputControl::deadzone)
        .Field("lookInput", &InputControl::lookInput)
        .Field("lookX", &InputControl::lookX)
        .Field("lookY", &InputControl::lookY)
        .Field("lookStringX", &InputControl::lookStringX)
        .Field("lookStringY", &InputControl::lookStringY)
        .Field("moveStringX", &InputControl::moveStringX)
        .Field("moveStringY", &InputControl::moveStringY)
        .Field("mobileInput", &InputControl::mobileInput)
        .Field("accelerationSpeedSmoothF", &InputControl::accelerationSpeedSmoothF)
        .Field("accelerationInputF", &InputControl::accelerationInputF)
        .Field("accelerationValueBASIC", &InputControl::accelerationValueBASIC)
        .Method("AccelerateInput", &InputControl::AccelerateInput)
        .Instance(&InputControl::instance);
}

}  // namespace cd
