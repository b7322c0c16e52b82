#pragma once
// HelicopterController: an arcade helicopter on a dynamic Rigidbody. The
// rotor carries the weight, so with no input it hovers: vertical and
// horizontal motion are damped away. "lift" climbs or sinks, "throttle" and
// "brake" fly forward and back, "steer" strafes and "yaw" turns, all
// relative to the heading; the body tilts into the motion (nose down
// forward, banking when strafing) up to `maxTilt`. The controller owns the
// body's rotation (it sets freezeRotation on its Rigidbody). Without
// `canControl` the helicopter gets no input and hovers.
#include "platform/engine/Component.h"
#include "platform/physics/Rigidbody.h"

namespace cd {

class HelicopterController : public Component {
  public:
    bool canControl = true;
    float liftAcceleration = 8.f;    // at full lift input, units / s^2
    float moveAcceleration = 10.f;   // at full forward or strafe input
    float yawRate = 90.f;            // degrees per second
    float horizontalDamping = 1.2f;  // per second
    float verticalDamping = 2.5f;    // per second
    float maxTilt = 15.f;            // degrees
    float tiltSpeed = 4.f;           // per second

    float heading() const { return yaw_; }  // degrees

    void Awake() override;
    void FixedUpdate() override;

  private:
    Ref<Rigidbody> body_;
    float yaw_ = 0, pitch_ = 0, roll_ = 0;
};

}  // namespace cd
