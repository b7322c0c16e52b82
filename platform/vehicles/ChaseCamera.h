#pragma once
// ChaseCamera: the car camera. It moves its own object (the camera object the
// renderer draws from) behind and above its target, turning with the
// target's heading and easing height and heading by their damping rates,
// and looks at a point `lookAtHeight` above the target. It moves in
// LateUpdate, after the frame's physics steps, and stands still while game
// time is paused.
#include "platform/engine/Component.h"

namespace cd {

class CarController;

class ChaseCamera : public Component {
  public:
    Ref<GameObject> target;       // followed object (usually a car)
    float distance = 6.5f;        // behind the target, world units
    float height = 2.5f;          // above the target
    float lookAtHeight = 1.f;     // looked-at point above the target
    float heightDamping = 3.f;    // per second
    float rotationDamping = 3.f;  // per second

    // Follows `object` from now on, starting right behind it.
    void SetTarget(GameObject* object);
    // The car the camera follows (null when the target carries no car).
    CarController* playerCar() const;
    // Puts the camera at its resting place behind the target at once.
    void SnapToTarget();

    void Start() override;
    void LateUpdate() override;

  private:
    void Follow(float dt, bool snap);
};

}  // namespace cd
