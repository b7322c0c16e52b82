#include "platform/vehicles/PlaneController.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsWorld.h"

namespace cd {

void PlaneController::Awake() {
    body_ = GetComponent<Rigidbody>();
}

float PlaneController::airSpeed() const {
    const Rigidbody* rb = body_.get();
    return rb ? glm::dot(rb->velocity(), transform().forward()) : 0.f;
}

void PlaneController::FixedUpdate() {
    Rigidbody* rb = body_.get();
    if (!rb) body_ = rb = GetComponent<Rigidbody>();
    if (!rb || !rb->inWorld() || rb->isKinematic) return;
    PhysicsWorld* pw = rb->physicsWorld();
    const float dt = Time::deltaTime;
    const Transform& t = transform();
    const Vector3 fwd = t.forward(), up = t.up(), right = t.right();
    const Vector3 vel = rb->velocity();
    const float v = glm::dot(vel, fwd);
    const float g = -pw->gravity().y;

    float throttle = 0, brake = 0, pitch = 0, roll = 0, yaw = 0;
    if (canControl) {
        throttle = math::Clamp01(Input::GetAxis(axis::kThrottle));
        brake = math::Clamp01(Input::GetAxis(axis::kBrake));
        pitch = math::Clamp(Input::GetAxis(axis::kLift), -1.f, 1.f);
        roll = math::Clamp(Input::GetAxis(axis::kSteer), -1.f, 1.f);
        yaw = math::Clamp(Input::GetAxis(axis::kYaw), -1.f, 1.f);
    }
    const Vector3 pos = t.position();
    grounded_ = pw->RaySolid(pos, pos - Vector3(0, groundClearance + 0.3f, 0), rb).has_value();

    // 1. The height to hold: where the pitch stick was let go (or where the
    //    plane was put); on the ground, the cruise height above the take-off
    //    point.
    const float vy = vel.y;
    const bool pitching = std::abs(pitch) > 0.05f;
    // A plane placed in the air (first step, or moved by a teleport) holds
    // the height where it was put.
    const bool placed = !started_ || std::abs(pos.y - lastY_) > 5.f;
    started_ = true;
    lastY_ = pos.y;
    if (grounded_)
        holdHeight_ = pos.y + cruiseClimb;
    else if (pitching || placed)
        holdHeight_ = pos.y;
    const float holdVy = math::Clamp((holdHeight_ - pos.y) * 1.2f, -holdClimbRate, holdClimbRate);

    // 2. Forces, as accelerations so the tuning holds for any mass.
    const float share = maxSpeed > 0 ? v / maxSpeed : 0.f;
    Vector3 acc = fwd * (thrust * throttle - thrust * share * std::abs(share));
    const float carry = takeOffSpeed > 0 && v > 0 ? (v / takeOffSpeed) * (v / takeOffSpeed) : 0.f;
    const float wings = g * std::min(carry, maxLift);  // the most the wings give now
    float lift = wings;                                // on the ground: all of it
    if (!grounded_) {
        // In the air the wings give what the vertical wanted needs: the
        // weight while the stick flies the nose, the weight plus the hold's
        // correction with the stick released.
        const float upright = std::max(up.y, 0.3f);
        float wanted = g;
        if (!pitching) wanted += (holdVy - vy) * holdResponse;
        lift = math::Clamp(wanted / upright, 0.f, wings);
    }
    acc += up * lift;
    acc -= right * (glm::dot(vel, right) * sideSlipDamping);
    // The air also resists motion along the wings' lift, so the path
    // follows the nose and a lowered nose descends.
    acc -= up * (glm::dot(vel, up) * liftSlipDamping);
    if (grounded_ && brake > 0 && dt > 0)
        acc -= fwd * std::copysign(std::min(wheelBrake * brake, std::abs(v) / dt), v);
    rb->AddForce(acc, ForceMode::Acceleration);

    // 3. Turning, in the plane's own axes.
    const float authority = takeOffSpeed > 0 ? math::Clamp01(v / takeOffSpeed) : 1.f;
    Vector3 spin(0, yaw * yawRate * authority, 0);
    if (grounded_) {
        spin.x = authority < 0.9f ? 0.f : -pitch * pitchRate;  // the nose lifts near flying speed
        spin.y = math::Clamp(yaw + roll, -1.f, 1.f) * groundTurnRate;
    } else {
        // The sticks ask for a nose angle and a bank; released, the nose
        // follows the held path and the wings level.
        const float pitchNow = std::asin(math::Clamp(fwd.y, -1.f, 1.f)) * math::kRad2Deg;
        const float bankNow = std::asin(math::Clamp(-right.y, -1.f, 1.f)) * math::kRad2Deg;
        float pitchWanted = pitch * maxPitch;
        if (!pitching) {
            // The nose follows the held path and, to level off quickly,
            // leans against the vertical speed still to be lost.
            pitchWanted = std::atan2(holdVy, std::max(v, 1.f)) * math::kRad2Deg +
                          math::Clamp((holdVy - vy) * 2.f, -20.f, 20.f);
        }
        const float bankWanted = roll * maxBank;
        constexpr float kAttitudeGain = 3.f;  // per second: degrees of spin per degree off
        spin.x = -math::Clamp((pitchWanted - pitchNow) * kAttitudeGain, -pitchRate, pitchRate) *
                 authority;
        spin.z =
            -math::Clamp((bankWanted - bankNow) * kAttitudeGain, -rollRate, rollRate) * authority;
    }
    Vector3 w = t.rotation() * (spin * math::kDeg2Rad);
    if (!grounded_) {
        // The nose rises and falls about the level wing axis, so pitching a
        // banked plane does not swing its heading.
        const Vector3 flat(right.x, 0, right.z);
        if (glm::dot(flat, flat) > 1e-4f)
            w += (glm::normalize(flat) - right) * (spin.x * math::kDeg2Rad);
        // A banked plane turns its nose with its path, as in a coordinated
        // turn: yaw rate g tan(bank) / speed about the world's up axis.
        const float bank = std::asin(math::Clamp(-right.y, -1.f, 1.f));
        const float limited = math::Clamp(bank, -1.2f, 1.2f);
        // Turns are an arcade's: as tight at any speed as at 1.25 times the
        // take-off speed.
        const float turnSpeed = math::Clamp(v, takeOffSpeed * 0.5f, takeOffSpeed * 1.25f);
        w.y += g * std::tan(limited) / turnSpeed * authority;
    }
    rb->SetAngularVelocity(w);
}

}  // namespace cd
