#pragma once
// InputControl: turns the look stick into the look deltas `lookX` / `lookY`
// that SmoothMouseLook adds to the camera's yaw and pitch. Runs every physics
// step:
//   1. each look axis v is accelerated: v x |v| x smoothed frame time x 60 x
//      `accelerationSpeedSmoothF` (a slight push barely turns, a full one
//      turns at full rate)
//   2. radial dead zone on the accelerated pair: below `deadzone` it is zero,
//      above it the length is rescaled from [deadzone, 1] to [0, 1]
//   3. desktop (`mobileInput` false): the raw pointer motion is added;
//      touch: a plain stick term with gain `accelerationValueBASIC` is added
// The last one created is `instance`.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace cd {

class InputControl : public Component {
  public:
    float deadzone = 0.2f;  // radial, on the accelerated look stick
    Vector2 lookInput{0, 0};
    float lookX = 0;  // yaw delta of this step, before sensitivity
    float lookY = 0;  // pitch delta of this step, before sensitivity
    std::string lookStringX = "Joystick Look X";
    std::string lookStringY = "Joystick Look Y";
    std::string moveStringX = "Joystick Move X";  // not read by the game
    std::string moveStringY = "Joystick Move Y";  // not read by the game
    bool mobileInput = false;
    float accelerationSpeedSmoothF = 1.f;
    float accelerationInputF = 8.f;  // divides and multiplies: cancels out
    float accelerationValueBASIC = 1.f;

    static inline InputControl* instance = nullptr;

    // The accelerated value of one look axis (step 1 above).
    float AccelerateInput(float input) const;

    void Awake() override;
    void FixedUpdate() override;
    ~InputControl() override;

    static void Register();
};

}  // namespace cd
