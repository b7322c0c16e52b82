#pragma once
// Character_Controller: walks and turns the walking character with the
// CharacterController on its object, every physics step:
//   1. s = |inputMove| + |inputRotate|; the step offset `vec` is the
//      character's forward x s x step time x smoothMove / 100
//   2. the speed move (while `simM`) and the displacement move (while `M`)
//      take `vec`; the animator's "Speed" becomes clamp(s, 0, 1)
//   3. with inputMove + inputRotate == 0 (opposite values cancel) `simM`
//      goes false and the character keeps its heading; otherwise it turns a
//      fifth of the way per step towards the camera's yaw, +180 degrees
//      backwards, + 90 degrees x inputRotate sideways (mirrored backwards)
// The stick values are written by cnController.
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/CharacterController.h"

namespace cd {

class Character_Controller : public Component {
  public:
    Ref<Animator> animator_;               // own, fetched when created
    Ref<CharacterController> controller_;  // own, fetched when created
    float inputMove = 0;                   // -1..1, forward is +
    float inputRotate = 0;                 // -1..1, right is +
    float smoothMove = 1;                  // speed scale; the step is divided by 100
    bool simM = true;                      // speed move this step (decided the step before)
    bool M = true;                         // displacement move each step
    Vector3 vec{0, 0, 0};                  // the last step offset, world units

    // Fraction of the remaining turn taken per physics step.
    static constexpr float kTurnFraction = 0.2f;

    void Awake() override;
    void FixedUpdate() override;

    static void Register();
};

}  // namespace cd
