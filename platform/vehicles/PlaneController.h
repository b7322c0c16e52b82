#pragma once
// PlaneController: an arcade aeroplane on a dynamic Rigidbody. Thrust pushes
// along the nose, drag grows with the square of the air speed (so thrust and
// drag balance at `maxSpeed`), the wings lift along the plane's up axis with
// the square of the air speed (carrying its weight at `takeOffSpeed`, at
// most `maxLift` times it), and slip sideways and along the up axis is
// damped, so the plane goes where its nose points.
//
// In the air the sticks set an attitude, not a spin: "lift" asks for a nose
// angle up to `maxPitch` and "steer" for a bank up to `maxBank`; the plane
// turns there at most at `pitchRate` / `rollRate` (authority growing with air
// speed up to `takeOffSpeed`) and, with the stick released, levels its wings
// and nose again. A banked plane turns with its path, as in a coordinated
// turn. While the pitch stick is held the wings carry the weight and the nose
// climbs or descends; once it is released the plane levels off and comes back
// to the height where the stick was let go (climbing or sinking at most
// `holdClimbRate`), and holds it. After lifting off hands-off it climbs to
// `cruiseClimb` above the take-off point and holds there. Below take-off
// speed the wings cannot carry it and it sinks gently, which is how it lands.
// On the ground the plane taxis (steer or yaw turns it) and the brake slows
// it. So at full throttle it rolls down a road and lifts off.
//
// Controls (Input): "throttle" thrust 0..1, "brake" wheel brake 0..1,
// "lift" pitch (nose up +), "steer" roll (right +), "yaw" yaw (right +).
// Without `canControl` the plane gets no input.
#include "platform/engine/Component.h"
#include "platform/physics/Rigidbody.h"

namespace cd {

class PlaneController : public Component {
  public:
    bool canControl = true;
    float thrust = 14.f;        // forward acceleration at full throttle, units / s^2
    float maxSpeed = 70.f;      // units per second
    float takeOffSpeed = 28.f;  // units per second
    float maxLift = 1.3f;       // in multiples of gravity
    float pitchRate = 45.f;     // degrees per second at full input and authority
    float rollRate = 90.f;
    float yawRate = 25.f;
    float maxPitch = 30.f;         // nose angle at full pitch stick, degrees
    float maxBank = 60.f;          // bank at full roll stick, degrees
    float cruiseClimb = 30.f;      // height gained hands-off after lifting off, units
    float holdClimbRate = 6.f;     // vertical speed of the height hold, units / s
    float holdResponse = 2.5f;     // how fast the hold kills vertical speed, per second
    float groundTurnRate = 30.f;   // taxiing, degrees per second
    float sideSlipDamping = 2.f;   // per second
    float liftSlipDamping = 1.f;   // per second, along the plane's up axis
    float wheelBrake = 6.f;        // deceleration on the ground, units / s^2
    float groundClearance = 1.2f;  // object origin above the ground when standing

    float airSpeed() const;  // along the nose, units per second
    bool isGrounded() const { return grounded_; }
    // The height (world y) the plane holds with the pitch stick released.
    float heldHeight() const { return holdHeight_; }

    void Awake() override;
    void FixedUpdate() override;

  private:
    Ref<Rigidbody> body_;
    bool grounded_ = false;
    float holdHeight_ = 0.f;
    bool started_ = false;
    float lastY_ = 0.f;
};

}  // namespace cd
