/*
 * Flies the helicopter with one acceleration per physics step and sets its attitude outright from
 * three stored angles. Awake takes the starting heading from the object; from then on yaw_ changes
 * by input alone and is not read back from the body.
 */
#include "platform/vehicles/HelicopterController.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsWorld.h"

namespace cd {

void HelicopterController::Awake() {
    body_ = GetComponent<Rigidbody>();
    if (Rigidbody* rb = body_.get()) rb->freezeRotation = true;
    const Vector3 f = transform().forward();
    // Facing +x gives atan2(1, 0), a heading of 90 degrees.
    yaw_ = std::atan2(f.x, f.z) * math::kRad2Deg;
}

void HelicopterController::FixedUpdate() {
    Rigidbody* rb = body_.get();
    if (!rb) {
        // A body found only now missed the freeze in Awake, so it is frozen here.
        body_ = rb = GetComponent<Rigidbody>();
        if (rb) rb->freezeRotation = true;
    }
    if (!rb || !rb->inWorld() || rb->isKinematic) return;
    const float dt = Time::deltaTime;

    float lift = 0, forward = 0, strafe = 0, turn = 0;
    if (canControl) {
        lift = math::Clamp(Input::GetAxis(axis::kLift), -1.f, 1.f);
        forward =
            math::Clamp(Input::GetAxis(axis::kThrottle) - Input::GetAxis(axis::kBrake), -1.f, 1.f);
        strafe = math::Clamp(Input::GetAxis(axis::kSteer), -1.f, 1.f);
        turn = math::Clamp(Input::GetAxis(axis::kYaw), -1.f, 1.f);
    }
    yaw_ = std::fmod(yaw_ + turn * yawRate * dt, 360.f);

    // 1. Forces: the rotor cancels gravity; input accelerates, damping
    //    brings the helicopter to a hover.
    const Vector3 vel = rb->velocity();
    const Quaternion heading = math::Euler({0, yaw_, 0});
    Vector3 acc = rb->useGravity ? -rb->physicsWorld()->gravity() : Vector3(0);
    // Lift and damping balance at a steady climb: 8 / 2.5 = 3.2 units per second with the
    // defaults.
    acc.y += lift * liftAcceleration - vel.y * verticalDamping;
    acc += heading * Vector3(strafe, 0, forward) * moveAcceleration;
    acc -= Vector3(vel.x, 0, vel.z) * horizontalDamping;
    rb->AddForce(acc, ForceMode::Acceleration);

    // 2. Attitude: heading plus a tilt into the motion.
    const float k = math::Clamp01(tiltSpeed * dt);
    // With k held to 1, a long step lands on the wanted tilt instead of overshooting it.
    pitch_ += (forward * maxTilt - pitch_) * k;
    roll_ += (-strafe * maxTilt - roll_) * k;
    rb->MoveRotation(math::Euler({pitch_, yaw_, roll_}));
}

}  // namespace cd
